/*
 * Lists the component rows of one product (padre_) and lets the user create, edit or delete them.
 * abrir stores the product and the caller's callback, empties the grid and shows the form, and the
 * timer then loads the rows. New and Edit open TComponentesFormularioForm with costoCambiado as
 * its callback. Delete asks for confirmation and then calls deleteComponent. Each successful
 * change reloads the grid and passes the product's new cost to the caller. Each action first
 * checks its own permission.
 */
#include "masterdata/TComponentesForm.h"

#include "common/grid_table.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "masterdata/TComponentesFormularioForm.h"
#include "masterdata/components_scales.h"

TComponentesForm::TComponentesForm(ui::Session& session) : ui::Form(session) {
  setCaption("Componer/Derivar");
  setModal(true);
  layout();
  gComponentes.setColumns({{.field = "Hijo", .title = "Código PLU", .width = 120},
                           {.field = "Nombre", .title = "Nombre", .width = 360},
                           {.field = "Cantidad", .title = "Cantidad", .width = 110, .align = ui::Align::Right,
                            .format = "#,##0.00"}});
  // Edit and Delete read the selected row's Id through this key field.
  gComponentes.setKeyField("Id");
  bNuevo.setHint("Crear nuevo registro (F3)");
  bEliminar.setHint("Eliminar registro seleccionado (Supr)");
  bSalir.setHint("Salir de este módulo (Esc)");
  tActiva.onTimer([this] { tActivaTimer(); });
  bNuevo.onClick([this] { bNuevoClick(); });
  bEditar.onClick([this] { bEditarClick(); });
  gComponentes.onDoubleClick([this] { bEditarClick(); });
  bEliminar.onClick([this] { bEliminarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::F3, [this] { bNuevoClick(); });
  onKey(ui::Key::Delete, [this] { bEliminarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TComponentesForm::layout() {
  setBounds(-1, -1, 680, 480);
  kTitulo.setBounds(8, 8, 500, 24);
  common::placeToolbar({&bNuevo, &bEditar, &bEliminar, &bSalir}, 40);
  gComponentes.setBounds(8, 40 + common::kToolbarHeight + 8, 660, 360);
}

void TComponentesForm::abrir(std::string plu, AlCambiarCosto alCambiarCosto) {
  padre_ = std::move(plu);
  alCambiarCosto_ = std::move(alCambiarCosto);
  // The previous product's rows are cleared so they do not show while the new ones wait for the
  // timer.
  gComponentes.setSource(nullptr);
  show();
  tActiva.setEnabled(true);
}

void TComponentesForm::tActivaTimer() {
  // The timer disables itself first, so each abrir loads the rows once.
  tActiva.setEnabled(false);
  cargar();
}

void TComponentesForm::cargar() {
  // The product code is bound as a parameter. Keep::Position keeps the selected row in place after
  // a reload.
  auto rows = common::context(session()).company()->query("SELECT * FROM componentes WHERE Padre = :Variable")
                  .bind("Variable", padre_)
                  .table();
  gComponentes.setSource(common::gridTable(rows), ui::Keep::Position);
}

void TComponentesForm::bNuevoClick() {
  if (!common::permitted(*this, perm::VerCrearProductos)) return;
  // Id 0 tells the editor to create a new row for padre_.
  session().form<TComponentesFormularioForm>().abrir(padre_, 0, [this](double costo) { costoCambiado(costo); });
}

void TComponentesForm::bEditarClick() {
  // row() below zero means no row is selected, so the action does nothing.
  if (gComponentes.row() < 0) return;
  if (!common::permitted(*this, perm::EditarProductos)) return;
  // Id must hold a 64-bit integer, otherwise std::get throws.
  session().form<TComponentesFormularioForm>().abrir(padre_, std::get<std::int64_t>(gComponentes.value("Id")),
                                                     [this](double costo) { costoCambiado(costo); });
}

void TComponentesForm::bEliminarClick() {
  if (gComponentes.row() < 0) return;
  if (!common::permitted(*this, perm::EliminarProductos)) return;
  std::int64_t id = std::get<std::int64_t>(gComponentes.value("Id"));
  // The id is captured now, so a change of selection before the user confirms does not change
  // which row is deleted.
  ui::confirm(*this, "Desea eliminar este componente o derivación?, esto afectará su inventario.",
              [this, id] { eliminar(id); });
}

void TComponentesForm::eliminar(std::int64_t id) {
  auto deleted = masterdata::deleteComponent(common::context(session()), padre_, id);
  // A non-empty refusal means nothing was deleted. The grid is reloaded so it shows the stored
  // rows.
  if (!deleted.refusal.empty()) {
    ui::error(*this, deleted.refusal);
    return cargar();
  }
  costoCambiado(deleted.costo);
}

void TComponentesForm::costoCambiado(double costo) {
  // The grid is reloaded before the callback runs, so the list is current when the caller shows
  // the new cost.
  cargar();
  if (alCambiarCosto_) alCambiarCosto_(costo);
}
