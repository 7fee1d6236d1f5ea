// treasury/TListadoCentrosCostoForm.h — "Listado de Centros de Costo": the cost centres of
// every company; opens the cost-centre editor.
//
//   treasury::abrirCentrosCosto(session);   // the menu's entry, behind its permission
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoCentrosCostoForm : public ui::Form {
 public:
  explicit TListadoCentrosCostoForm(ui::Session& session);
  // Reads the list again, keeping the current row and the search.
  void cargar();

  ui::Label kTitulo{*this, "kTitulo", "Administración de Centros de Costo"};
  ui::Button bNuevo{*this, "bNuevo", "Crear nuevo registro"};
  ui::Button bEditar{*this, "bEditar", "Editar registro seleccionado"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar"};
  ui::Button bEliminar{*this, "bEliminar", "Eliminar registro seleccionado"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gCentros{*this, "gCentros"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(1000)};

 private:
  void tActivaTimer();
  void bNuevoClick();
  void bEditarClick();
  void bBuscarClick();
  void bEliminarClick();
  void layout();

  // Set by the search dialog; nullopt lists every cost centre.
  std::optional<common::SearchFilter> filtro_;
  // The code of the row last clicked: where a new centre's code starts.
  std::string ultimoCodigo_;
};

namespace treasury {
void abrirCentrosCosto(ui::Session& session);
}  // namespace treasury
