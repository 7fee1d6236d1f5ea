// inventory/movement_screen_list.h — the one listing of the movement documents (entries,
// exits, adjustments, transfers), parameterised by document code; TListadoEntradasForm and
// its twins only name the kind and their editor.
//
//   session.form<TListadoEntradasForm>().show();   // loads from its timer once shown
//
// A user bound to a company (or branch) sees only that company's (branch's) documents.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/search_targets.h"
#include "inventory/movement_screen_editor.h"
#include "inventory/movement_screen_kinds.h"
#include "ui/ui.h"

namespace inventory {

class MovementListScreen : public ui::Form {
 public:
  // Reads the rows again (the search dialog's while one is applied), keeping the current one.
  void actualizar();

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button bNuevo{*this, "bNuevo", "Crear nuevo registro"};
  ui::Button bEditar{*this, "bEditar", "Editar registro seleccionado"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gMaestro{*this, "gMaestro"};
  ui::GroupBox pHerramientas{*this, "pHerramientas", "Herramientas"};
  ui::Button bExportar{pHerramientas, "bExportar", "Exportar listado a excel"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 protected:
  using AbrirEditor = std::function<void(MovementOpening)>;
  MovementListScreen(ui::Session& session, std::string_view codigo, AbrirEditor abrirEditor);

 private:
  void tActivaTimer();
  void bNuevoClick();
  void bEditarClick();
  void bBuscarClick();
  void layout();
  // The listing's own rows: the user's company and branch when bound to them.
  common::SearchFilter consulta() const;
  void bExportarClick();

  const MovementScreen& pantalla_;
  AbrirEditor abrirEditor_;
  std::optional<common::SearchFilter> filtro_;  // the search dialog's, while one is applied
};

}  // namespace inventory
