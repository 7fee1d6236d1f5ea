/*
 * Lists the account's companies with Id above zero and sends create and edit requests to the
 * company editor. The constructor wires the buttons, the grid double-click and the Esc, Insert and
 * Delete keys. Loading waits for onShow, which starts tActiva; its handler turns itself off and
 * calls actualizar, so each showing loads once. actualizar is also called after a delete and
 * re-reads the whole table, keeping the grid position. Editing and deleting need a selected row
 * and their own permission; creating checks no permission here.
 */
#include "masterdata/TListadoEmpresasForm.h"

#include "common/grid_table.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "masterdata/TFormularioEmpresaForm.h"
#include "masterdata/companies.h"

TListadoEmpresasForm::TListadoEmpresasForm(ui::Session& session) : ui::Form(session) {
  setCaption("Listado de empresas");
  layout();
  gEmpresas.setColumns({{.field = "Id", .title = "Id", .width = 80},
                        {.field = "NumeroIdentificacion", .title = "Nit/Rut/Ruc/CC", .width = 180},
                        {.field = "RazonSocial", .title = "Razón Social", .width = 360}});
  gEmpresas.setKeyField("Id");
  tActiva.onTimer([this] { tActivaTimer(); });
  bNuevo.onClick([this] { bNuevoClick(); });
  bEditar.onClick([this] { bEditarClick(); });
  gEmpresas.onDoubleClick([this] { bEditarClick(); });
  bEliminar.onClick([this] { bEliminarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { bNuevoClick(); });
  onKey(ui::Key::Delete, [this] { bEliminarClick(); });
  onShow([this] {
    common::fillBelowTopBar(*this);
    tActiva.setEnabled(true);
  });
}

void TListadoEmpresasForm::layout() {
  common::placeToolbar({&bNuevo, &bEditar, &bBuscar, &bEliminar, &bGuardar, &bSalir});
  gEmpresas.setBounds(8, common::kToolbarBottom, 700, 500);
}

// Turned off before loading so the 1000 ms timer acts once per showing instead of reloading every
// second.
void TListadoEmpresasForm::tActivaTimer() {
  tActiva.setEnabled(false);
  actualizar();
}

void TListadoEmpresasForm::actualizar() {
  // The Id > 0 condition leaves out rows with zero or negative ids. The whole result is read into
  // memory, ordered by Id.
  auto rows = common::context(session()).company()->query("SELECT * FROM empresas WHERE Id > 0 ORDER BY Id").table();
  gEmpresas.setSource(common::gridTable(rows), ui::Keep::Position);
}

void TListadoEmpresasForm::bNuevoClick() {
  session().form<TFormularioEmpresaForm>().abrir(TFormularioEmpresaForm::Modo::Creando, 0);
}

void TListadoEmpresasForm::bEditarClick() {
  // row() is negative when no row is selected. In that case the permission prompt is never
  // reached.
  if (gEmpresas.row() < 0 || !common::permitted(*this, perm::EditarEmpresas)) return;
  session().form<TFormularioEmpresaForm>().abrir(TFormularioEmpresaForm::Modo::Editando,
                                                 std::stoll(gEmpresas.text("Id")));
}

void TListadoEmpresasForm::bEliminarClick() {
  if (gEmpresas.row() < 0 || !common::permitted(*this, perm::EliminarEmpresas)) return;
  // The Id is read before the confirmation, so the callback deletes the row that was selected at
  // click time even if the selection changes.
  std::int64_t id = std::stoll(gEmpresas.text("Id"));
  ui::confirm(*this,
              "Desea eliminar la empresa " + gEmpresas.text("RazonSocial") +
                  "?. Los datos de transacciones de la misma permanecerán intactos.",
              [this, id] {
                masterdata::deleteCompany(common::context(session()), id);
                actualizar();
              });
}
