/*
 * Lists every cost centre in a grid, with no company or branch limit, and opens the cost-centre
 * editor from it. Loading works as in the other listings: each showing clears the search and
 * starts a timer, and the timer calls `cargar` once. A click on a row remembers that row's code,
 * and a new centre's editor opens with that code or, if no row was clicked yet, with the code
 * proposed by `proposedCostCentreCode`. Deleting is reachable from the button and the Delete key,
 * asks for confirmation first, and reloads the list afterwards.
 */
#include "treasury/TListadoCentrosCostoForm.h"

#include "common/TSearchForm.h"
#include "common/grid_table.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "treasury/TFormularioCentrosCostoForm.h"
#include "treasury/bank_catalogue.h"
#include "treasury/cost_centres.h"

TListadoCentrosCostoForm::TListadoCentrosCostoForm(ui::Session& session) : ui::Form(session) {
  setCaption("Listado de Centros de Costo");
  layout();
  gCentros.setColumns({{.field = "Id", .title = "Id", .width = 60},
                       {.field = "Empresa", .title = "Empresa", .width = 190},
                       {.field = "Sucursal", .title = "Sucursal", .width = 140},
                       {.field = "Codigo", .title = "Código", .width = 90},
                       {.field = "Nombre", .title = "Nombre centro de costo", .width = 220},
                       {.field = "Responsable", .title = "Responsable", .width = 170},
                       {.field = "FechaInicio", .title = "FechaInicio", .width = 100, .format = "dd/MM/yyyy"},
                       {.field = "FechaFinal", .title = "FechaFinal", .width = 100, .format = "dd/MM/yyyy"}});
  gCentros.setKeyField("Id");
  tActiva.onTimer([this] { tActivaTimer(); });
  bNuevo.onClick([this] { bNuevoClick(); });
  bEditar.onClick([this] { bEditarClick(); });
  // The clicked code is kept in `ultimoCodigo_`, which `onShow` does not clear, so it lasts for
  // the whole life of the form.
  gCentros.onClick([this] { ultimoCodigo_ = gCentros.text("Codigo"); });
  gCentros.onDoubleClick([this] { bEditarClick(); });
  bBuscar.onClick([this] { bBuscarClick(); });
  bEliminar.onClick([this] { bEliminarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { bNuevoClick(); });
  // Unlike the bank list, the Delete key is bound here too, and it goes through the same selection
  // check and confirmation.
  onKey(ui::Key::Delete, [this] { bEliminarClick(); });
  onKey(ui::Key::Home, [this] { bBuscarClick(); });
  // Opened from the menu, the list starts without a search.
  onShow([this] {
    filtro_.reset();
    common::fillBelowTopBar(*this);
    tActiva.setEnabled(true);
  });
}

void TListadoCentrosCostoForm::layout() {
  kTitulo.setBounds(8, common::kToolbarTop, 400, 24);
  kTitulo.setBold(true);
  common::placeToolbar({&bNuevo, &bEditar, &bBuscar, &bEliminar, &bSalir}, common::kToolbarTop + 30);
  gCentros.setBounds(8, common::kToolbarBottom + 30, 1090, 500);
}

void TListadoCentrosCostoForm::tActivaTimer() {
  // The timer is switched off before loading, so it fires once for each showing.
  tActiva.setEnabled(false);
  cargar();
}

void TListadoCentrosCostoForm::cargar() {
  db::Lease c = common::context(session()).company();
  // Without a search, every row with a positive `Id` is read, ordered by `Id`; the search path
  // goes through `searchRows` with the dialog's filter.
  auto rows = filtro_ ? common::searchRows(*c, *filtro_)
                      : c->query("SELECT * FROM centros_costo WHERE Id > 0 ORDER BY Id").table();
  // The previously selected row is kept after the reload.
  gCentros.setSource(common::gridTable(rows), ui::Keep::Position);
}

void TListadoCentrosCostoForm::bNuevoClick() {
  // The proposed code is asked for only when no row has been clicked yet; otherwise the last
  // clicked code is handed to the editor as the starting point.
  std::string codigo =
      ultimoCodigo_.empty() ? treasury::proposedCostCentreCode(common::context(session())) : ultimoCodigo_;
  session().form<TFormularioCentrosCostoForm>().abrir(0, "Crear un centro de costo", codigo);
}

void TListadoCentrosCostoForm::bEditarClick() {
  // Nothing happens without a selected row.
  if (gCentros.row() < 0) return;
  // When editing, the code argument is left empty, since the editor finds the centre by its `Id`.
  session().form<TFormularioCentrosCostoForm>().abrir(std::stoll(gCentros.text("Id")), "Editar un centro de costo",
                                                      {});
}

void TListadoCentrosCostoForm::bBuscarClick() {
  session().form<TSearchForm>().abrir("Centros de costo", "Buscar un centro de costo",
                                      [this](const std::optional<common::SearchFilter>& filtro) {
                                        // A nullopt filter from the dialog brings back the full
                                        // list; the callback reports whether any row matched.
                                        filtro_ = filtro;
                                        cargar();
                                        return gCentros.rowCount() > 0;
                                      });
}

void TListadoCentrosCostoForm::bEliminarClick() {
  if (gCentros.row() < 0) return;
  // `id` and `nombre` are copied before confirming, so the deletion targets the centre named in
  // the question.
  std::int64_t id = std::stoll(gCentros.text("Id"));
  std::string nombre = gCentros.text("Nombre");
  ui::confirm(*this,
              "Desea eliminar el centro de costos " + nombre +
                  "?. Los datos de transacciones del mismo permanecerán intactos.",
              [this, id, nombre] {
                treasury::deleteCatalogueRow(common::context(session()), "centros_costo", id,
                                             "ELIMINA CENTRO DE COSTO", "CENTROS DE COSTO", nombre);
                // The list is reloaded after the deletion, keeping the current position.
                cargar();
              });
}

namespace treasury {
// This is the menu's entry for cost centres.
void abrirCentrosCosto(ui::Session& session) { session.form<TListadoCentrosCostoForm>().show(); }
}  // namespace treasury
