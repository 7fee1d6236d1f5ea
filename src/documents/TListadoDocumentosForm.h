// documents/TListadoDocumentosForm.h — the one listing of the seven sales and purchase document
// types: one type's documents of the company and branch the user may see, read a page at a
// time; opens the editor to create, edit or (without the edit permission) only look, deletes
// documents that hold nothing, and filters through the search dialog.
//
//   session.form<TListadoDocumentosForm>().abrir("FV", "Administración de Facturas de Venta");
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "common/query_source.h"
#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoDocumentosForm : public ui::Form {
 public:
  explicit TListadoDocumentosForm(ui::Session& session);
  // codigo must be one of the seven types; titulo is the menu's.
  void abrir(std::string codigo, std::string titulo);
  // Reads the rows again, keeping the current position and the search.
  void actualizar();
  // The statement and parameters of the rows shown (the search's while one is applied), in
  // the listing's order: what an export of the list writes.
  common::SearchFilter consulta() const;
  const std::string& codigo() const { return codigo_; }

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button botonNuevo{*this, "botonNuevo", "Crear nuevo registro"};
  ui::Button botonEditar{*this, "botonEditar", "Editar registro seleccionado"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar registro seleccionado"};
  ui::Button botonBuscar{*this, "botonBuscar", "Buscar"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo"};
  ui::Grid gDocumentos{*this, "gDocumentos"};
  ui::GroupBox gbHerramientas{*this, "gbHerramientas", "Herramientas"};
  ui::Button bActualizar{gbHerramientas, "bActualizar", "Actualizar listado"};
  ui::Button bExportar{gbHerramientas, "bExportar", "Exportar listado a excel"};
  ui::Label labelInforme{gbHerramientas, "labelInforme"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};
  // Completes the count of a long list once its first rows are on screen.
  ui::Timer tContar{*this, "tContar", std::chrono::milliseconds(10), ui::Timer::Disabled};

 private:
  void layout();
  void columnas();
  void tActivaTimer();
  void botonNuevoClick();
  void botonEditarClick();
  void botonEliminarClick();
  void eliminar(const std::string& empresa, const std::string& sucursal, long long numero);
  void botonBuscarClick();
  void labelInformeClick();
  void bExportarClick();
  bool ventaSinBodega();

  std::string codigo_;
  std::shared_ptr<common::QuerySource> fuente_;
  // Set by the search dialog; nullopt lists the type's documents.
  std::optional<common::SearchFilter> filtro_;
};
