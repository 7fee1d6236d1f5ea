// printing/print_procedure.h — what every printing screen does: fill the company's template,
// write the PDF under an unguessable name of the account, and show it in the report viewer.
//
//   printing::imprimirListado(*this, {.plantilla = "Listado de usuarios", .titulo = "Listado de Usuarios"});
//   printing::imprimirDocumento(*this, [this] { return guardarParaImprimir(); });
//
// A print that fails (missing template, failing query, over its budget) shows "ERROR: " and the
// engine's text on the screen and opens no viewer; the functions then return false.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/dataset.h"
#include "report/value.h"
#include "ui/form.h"

namespace printing {

using Variables = std::vector<std::pair<std::string, report::Value>>;

struct Listado {
  std::string plantilla;  // the template's name, also the PDF's: "Listado de usuarios"
  std::string titulo;     // the viewer's
  // Answered besides "Empresa", "Sucursal", "Distribuidor" and "Permiso".
  Variables variables;
  std::vector<std::pair<std::string, report::Dataset>> rowSets;
  // The PDF's name when it is not the template's: "Informe de Facturas de Venta".
  std::string archivo;
};

bool imprimirListado(ui::Form& pantalla, const Listado& listado);

struct Documento {
  std::string empresa, sucursal;
  std::string codigo;  // "FV"
  std::string nombre;  // "Factura de Venta": the template's name
  long long numero = 0;
  std::string correo;   // the counterpart's e-mail, which the viewer offers to send it to
  std::size_t lineas = 0;
};

// Saves first through `guardar` (the editor's own save), which gives the document as saved, or
// nothing when the save was refused: then nothing is printed.
bool imprimirDocumento(ui::Form& editor, const std::function<std::optional<Documento>()>& guardar);

}  // namespace printing
