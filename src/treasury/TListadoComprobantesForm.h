// treasury/TListadoComprobantesForm.h — the vouchers of one code ("CE" or "CI") the user may
// see, read a page at a time, and their crossing rows on a second tab; opens the editor,
// deletes vouchers without effects, searches, exports the active tab and prints the list.
//
//   session.form<TListadoComprobantesForm>().abrir("CI");
//
// A user bound to a company (or branch) sees only that company's (branch's) vouchers.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "common/query_source.h"
#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoComprobantesForm : public ui::Form {
 public:
  explicit TListadoComprobantesForm(ui::Session& session);
  void abrir(std::string codigo);
  // Reads both tabs again, keeping the positions and the search.
  void actualizar();

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button botonNuevo{*this, "botonNuevo", "Crear nuevo registro"};
  ui::Button botonEditar{*this, "botonEditar", "Editar registro seleccionado"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar registro seleccionado"};
  ui::Button botonBuscar{*this, "botonBuscar", "Buscar"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo"};
  ui::Tabs pcListado{*this, "pcListado"};
  ui::TabSheet tsMaestro{pcListado, "tsMaestro", "Maestro comprobantes"};
  ui::Grid gMaestro{tsMaestro, "gMaestro"};
  ui::TabSheet tsCruzados{pcListado, "tsCruzados", "Documentos cruzados"};
  ui::Grid gCruzados{tsCruzados, "gCruzados"};
  ui::GroupBox gbHerramientas{*this, "gbHerramientas", "Herramientas"};
  ui::Button bExportar{gbHerramientas, "bExportar", "Exportar listado a excel"};
  ui::Button bImprimir{gbHerramientas, "bImprimir", "Imprimir listado"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void layout();
  void columnas();
  bool enCruzados() const;
  // The rows of a tab: the search's while one is applied, else the listing's own.
  common::SearchFilter consulta(bool cruzados) const;
  void botonNuevoClick();
  void botonEditarClick();
  void botonEliminarClick();
  void eliminar(const std::string& empresa, const std::string& sucursal, std::int64_t numero);
  void botonBuscarClick();
  void bExportarClick();
  void bImprimirClick();

  std::string codigo_;
  std::shared_ptr<common::QuerySource> maestro_, cruzados_;
  std::optional<common::SearchFilter> filtroMaestro_, filtroCruzados_;
};
