/*
 * Lists the stored documents of one movement kind in a grid and opens the editor for them through
 * the callback that the kind's form passes in. The rows come either from the search dialog's
 * filter, once one is applied, or from the listing's own query limited to the user's company and
 * branch. actualizar reruns whichever applies and keeps the grid position. Showing the form drops
 * the filter and arms a timer whose first tick does the load. Both the new and edit paths hand the
 * editor actualizar as alSalir, so the list is read again when the editor closes.
 */
#include "inventory/movement_screen_list.h"

#include "common/grid_table.h"
#include "common/guard.h"
#include "common/screen_area.h"
#include "common/TSearchForm.h"
#include "common/search_targets.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "db/identifier.h"
#include "inventory/movement_kinds.h"
#include "printing/listing_export.h"

namespace inventory {

MovementListScreen::MovementListScreen(ui::Session& session, std::string_view codigo, AbrirEditor abrirEditor)
    : ui::Form(session), pantalla_(movementScreen(codigo)), abrirEditor_(std::move(abrirEditor)) {
  setCaption(std::string(pantalla_.tituloListado));
  labelTitulo.setCaption(std::string(pantalla_.tituloListado));
  layout();
  constexpr const char* kMoneda = "$#,##0.00";
  gMaestro.setColumns({{.field = "Empresa", .title = "Empresa", .width = 200},
                       {.field = "Sucursal", .title = "Sucursal", .width = 150},
                       {.field = "Numero", .title = "Número", .width = 80, .align = ui::Align::Right},
                       {.field = "Estado", .title = "Estado", .width = 100},
                       {.field = "Fecha", .title = "Fecha", .width = 100, .format = "dd/MM/yyyy"},
                       {.field = "Hora", .title = "Hora", .width = 80},
                       {.field = "Concepto", .title = "Concepto", .width = 160},
                       {.field = "SubTotal", .title = "SubTotal", .width = 120, .align = ui::Align::Right,
                        .format = kMoneda},
                       {.field = "Iva", .title = "Iva", .width = 110, .align = ui::Align::Right, .format = kMoneda},
                       {.field = "Total", .title = "Total", .width = 120, .align = ui::Align::Right,
                        .format = kMoneda},
                       {.field = "ProcesadoPor", .title = "Procesado por", .width = 180},
                       {.field = "Observaciones", .title = "Observaciones", .width = 250}});
  tActiva.onTimer([this] { tActivaTimer(); });
  bNuevo.onClick([this] { bNuevoClick(); });
  bEditar.onClick([this] { bEditarClick(); });
  // A double click takes the same path as the edit button, permission check included.
  gMaestro.onDoubleClick([this] { bEditarClick(); });
  bBuscar.onClick([this] { bBuscarClick(); });
  bExportar.onClick([this] { bExportarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { bNuevoClick(); });
  onKey(ui::Key::Home, [this] { bBuscarClick(); });
  // Opened from the menu, the list starts without a search.
  onShow([this] {
    // Every showing drops an earlier search, so reopening the form from the menu shows the
    // listing's own rows.
    filtro_.reset();
    common::fillBelowTopBar(*this);
    // The load waits until the form has been shown; tActivaTimer disables the timer first, so it
    // fires once per showing.
    tActiva.setEnabled(true);
  });
}

void MovementListScreen::layout() {
  labelTitulo.setBounds(8, 8, 600, 28);
  labelTitulo.setBold(true);
  common::placeToolbar({&bNuevo, &bEditar, &bBuscar, &bSalir}, 40);
  const int top = 40 + common::kToolbarHeight + 8;
  gMaestro.setBounds(8, top, 1000, 540);
  pHerramientas.setBounds(1016, top, 200, 80);
  common::placeSidePanel({&bExportar}, 28);
}

void MovementListScreen::tActivaTimer() {
  tActiva.setEnabled(false);
  actualizar();
}

void MovementListScreen::actualizar() {
  // The company connection lease is held for the duration of the read.
  db::Lease c = common::context(session()).company();
  gMaestro.setSource(common::gridTable(common::searchRows(*c, consulta())), ui::Keep::Position);
}

// The rows shown: the search dialog's while one is applied, else the listing's own. The table
// comes from the fixed kinds table, never from input.
common::SearchFilter MovementListScreen::consulta() const {
  // An applied search replaces the listing's own query entirely.
  if (filtro_) return *filtro_;
  common::SearchScope scope = common::userScope(common::context(session()));
  // The table name comes from the kind's fixed entry, is checked as an identifier and is quoted.
  // Rows numbered 0 or lower are left out, and a document whose user is not found gets an empty
  // ProcesadoPor.
  common::SearchFilter own{"SELECT m.*, IFNULL(u.Nombre, '') AS ProcesadoPor FROM " +
                               db::Identifier::checked(movementKind(pantalla_.codigo).maestro).quoted() +
                               " m LEFT OUTER JOIN usuarios u ON (u.NumeroIdentificacion = m.Usuario) WHERE m.Numero > 0",
                           {}, "Empresa, Sucursal, Numero DESC"};
  // An empty company or branch in the scope adds no condition. Each value goes in as a named
  // parameter, not as SQL text.
  if (!scope.empresa.empty()) {
    own.sql += " AND m.Empresa = :Empresa";
    own.params.emplace_back("Empresa", scope.empresa);
  }
  if (!scope.sucursal.empty()) {
    own.sql += " AND m.Sucursal = :Sucursal";
    own.params.emplace_back("Sucursal", scope.sucursal);
  }
  return own;
}

void MovementListScreen::bExportarClick() {
  // The export uses the same rows as the grid: the search while one is applied, otherwise the
  // listing's own.
  common::SearchFilter filas = consulta();
  printing::ofrecerExportacion(*this, {.sufijo = std::string(pantalla_.sufijoExportar),
                                       .accion = std::string(pantalla_.accionExportar),
                                       .modulo = std::string(movementKind(pantalla_.codigo).modulo),
                                       .sql = std::move(filas.sql),
                                       .params = std::move(filas.params),
                                       .orden = "Empresa, Sucursal, Numero DESC",
                                       .grilla = &gMaestro});
}

void MovementListScreen::bBuscarClick() {
  session().form<TSearchForm>().abrir(std::string(pantalla_.modoBusqueda), std::string(pantalla_.tituloBusqueda),
                                      [this](const std::optional<common::SearchFilter>& filtro) {
                                        // An empty result from the dialog clears the filter back
                                        // to the listing's own rows. The return value tells the
                                        // dialog whether any row was found.
                                        filtro_ = filtro;
                                        actualizar();
                                        return gMaestro.rowCount() > 0;
                                      });
}

void MovementListScreen::bNuevoClick() {
  // A new document is opened with only its code; the editor takes the number.
  abrirEditor_({.modo = Modo::Creando,
                .key = {.codigo = std::string(pantalla_.codigo)},
                .titulo = std::string(pantalla_.tituloNuevo),
                .alSalir = [this] { actualizar(); }});
}

void MovementListScreen::bEditarClick() {
  // Editing needs a selected row and the kind's edit permission. The key is built from the row's
  // Empresa, Sucursal and Numero, with Numero read as std::int64_t.
  if (gMaestro.row() < 0 || !common::permitted(*this, pantalla_.permisoEditar)) return;
  abrirEditor_({.modo = Modo::Editando,
                .key = {.codigo = std::string(pantalla_.codigo),
                        .empresa = gMaestro.text("Empresa"),
                        .sucursal = gMaestro.text("Sucursal"),
                        .numero = std::get<std::int64_t>(gMaestro.value("Numero"))},
                .titulo = std::string(pantalla_.tituloEditar),
                .alSalir = [this] { actualizar(); }});
}

}  // namespace inventory
