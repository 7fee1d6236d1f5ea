/*
 * Lists the returns master rows the user's company and branch allow, with the name of who
 * processed each and the crossed document, read a page at a time through a common::QuerySource
 * shown in gDevoluciones. abrir sets the title, drops any earlier search and starts tActiva, whose
 * tick runs actualizar; consulta builds the statement, and actualizar, export and print all take
 * their rows from it. New and edit open TFormularioDevolucionesForm with actualizar as its exit
 * callback, so the list reloads when the editor closes. Delete asks for confirmation first, and
 * search stores its filter in filtro_ until the list is opened again.
 */
#include "documents/TListadoDevolucionesForm.h"

#include "common/TSearchForm.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "documents/TFormularioDevolucionesForm.h"
#include "documents/return_rules.h"
#include "inventory/kardex.h"
#include "printing/listing_export.h"
#include "printing/print_procedure.h"

namespace {

constexpr const char* kTituloPropio = "Administración de devoluciones";
// Documento joins the crossed type and number, so "FV" and 15 give "FV-15". The user join is an
// outer one so a return with no matching user still lists, with ProcesadoPor empty. The WHERE ends
// on a condition, so consulta can append more with " AND ...".
constexpr const char* kListado =
    "SELECT m.*, CONCAT(m.TipoDocumentoCruce, '-', m.NumeroDocumentoCruce) AS Documento, "
    "IFNULL(u.Nombre, '') AS ProcesadoPor FROM devoluciones_maestro m "
    "LEFT OUTER JOIN usuarios u ON (u.NumeroIdentificacion = m.Usuario) WHERE m.Numero > 0";
constexpr const char* kOrden = "Empresa, Sucursal, Numero DESC";
constexpr const char* kMoneda = "$#,##0.00";

// Money column: 110 wide, right aligned, formatted with kMoneda.
ui::Column monto(const char* field, const char* title) {
  return {.field = field, .title = title, .width = 110, .align = ui::Align::Right, .format = kMoneda};
}

// What the report prints of each row, as the list shows it.
const std::vector<report::Field>& camposInforme() {
  using report::FieldType;
  // A function-local static is built once, on first call, and the reference returned stays valid
  // for the whole program. Its 13 fields are the grid's columns in the grid's order.
  static const std::vector<report::Field> campos = {
      {"Empresa", FieldType::Text},    {"Sucursal", FieldType::Text},   {"Numero", FieldType::Integer},
      {"Documento", FieldType::Text},  {"Estado", FieldType::Text},     {"Fecha", FieldType::Date},
      {"Hora", FieldType::Time},       {"Concepto", FieldType::Text},   {"SubTotal", FieldType::Float},
      {"Iva", FieldType::Float},       {"Total", FieldType::Float},     {"ProcesadoPor", FieldType::Text},
      {"Observaciones", FieldType::Text}};
  return campos;
}

}  // namespace

TListadoDevolucionesForm::TListadoDevolucionesForm(ui::Session& session) : ui::Form(session) {
  // layout must run before columnas only for placement; both run before any timer or handler can
  // fire.
  layout();
  columnas();
  tActiva.onTimer([this] { tActivaTimer(); });
  // Runs only when actualizar left the count unfinished. It disables itself first so it fires
  // once, then completes the count and reloads the grid without moving the current row.
  tContar.onTimer([this] {
    tContar.setEnabled(false);
    fuente_->refresh();
    gDevoluciones.reload(ui::Keep::Position);
  });
  botonNuevo.onClick([this] { botonNuevoClick(); });
  botonEditar.onClick([this] { botonEditarClick(); });
  gDevoluciones.onDoubleClick([this] { botonEditarClick(); });
  botonEliminar.onClick([this] { botonEliminarClick(); });
  botonBuscar.onClick([this] { botonBuscarClick(); });
  botonSalir.onClick([this] { close(); });
  bActualizar.onClick([this] { actualizar(); });
  bExportar.onClick([this] { bExportarClick(); });
  bImprimir.onClick([this] { bImprimirClick(); });
  // Esc closes, Insert creates and Home searches, the same as the toolbar buttons.
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { botonNuevoClick(); });
  onKey(ui::Key::Home, [this] { botonBuscarClick(); });
  onShow([this] { common::fillBelowTopBar(*this); });
}

void TListadoDevolucionesForm::layout() {
  labelTitulo.setBounds(8, 8, 600, 28);
  labelTitulo.setBold(true);
  common::placeToolbar({&botonNuevo, &botonEditar, &botonEliminar, &botonBuscar, &botonSalir}, 40);
  // The grid starts 8 pixels below the toolbar, which is placed at y 40. The tools group sits at x
  // 1016, just right of the 1000-wide grid.
  const int top = 40 + common::kToolbarHeight + 8;
  gDevoluciones.setBounds(8, top, 1000, 540);
  gbHerramientas.setBounds(1016, top, 200, 140);
  common::placeSidePanel({&bActualizar, &bExportar, &bImprimir}, 28);
}

void TListadoDevolucionesForm::columnas() {
  gDevoluciones.setColumns({{.field = "Empresa", .title = "Empresa", .width = 180},
                            {.field = "Sucursal", .title = "Sucursal", .width = 130},
                            {.field = "Numero", .title = "Número", .width = 80, .align = ui::Align::Right},
                            {.field = "Documento", .title = "Documento", .width = 90},
                            {.field = "Estado", .title = "Estado", .width = 90},
                            {.field = "Fecha", .title = "Fecha", .width = 95, .format = "dd/MM/yyyy"},
                            {.field = "Hora", .title = "Hora", .width = 80},
                            {.field = "Concepto", .title = "Concepto", .width = 170},
                            monto("SubTotal", "SubTotal"),
                            monto("Iva", "Iva"),
                            monto("Total", "Total"),
                            {.field = "ProcesadoPor", .title = "Procesado por", .width = 170},
                            {.field = "Observaciones", .title = "Observaciones", .width = 250}});
}

void TListadoDevolucionesForm::abrir(std::string titulo) {
  if (titulo.empty()) titulo = kTituloPropio;
  // Reopening the list drops the previous search, so it starts again from every return in scope.
  filtro_.reset();
  setCaption(titulo);
  labelTitulo.setCaption(std::move(titulo));
  show();
  // Loading is deferred to the timer so show() returns and the form paints before the query runs.
  tActiva.setEnabled(true);
}

void TListadoDevolucionesForm::tActivaTimer() {
  // Disabled before loading so the 250 ms timer acts as a one-shot.
  tActiva.setEnabled(false);
  actualizar();
}

// A bound user's company and branch are conditions; "Todas" sets none.
common::SearchFilter TListadoDevolucionesForm::consulta() const {
  // A stored search replaces the whole statement and its parameters; only the order stays kOrden.
  if (filtro_) return {filtro_->sql, filtro_->params, kOrden};
  common::SearchScope scope = common::userScope(common::context(session()));
  // With scope empresa "A" and sucursal empty, the result is kListado + " AND m.Empresa =
  // :Variable1" with one parameter, ("Variable1", "A").
  common::SearchFilter filtro{kListado, {}, kOrden};
  if (!scope.empresa.empty()) {
    filtro.sql += " AND m.Empresa = :Variable1";
    filtro.params.emplace_back("Variable1", scope.empresa);
  }
  if (!scope.sucursal.empty()) {
    filtro.sql += " AND m.Sucursal = :Variable2";
    filtro.params.emplace_back("Variable2", scope.sucursal);
  }
  return filtro;
}

// Numbers repeat across companies and branches: those break the ties, so paging is stable.
void TListadoDevolucionesForm::actualizar() {
  using Source = common::QuerySource;
  common::SearchFilter filtro = consulta();
  // A new source is built on every call. The lambda fetches the company connection each time the
  // source reads, and "Numero" is passed as its key field. Count::Later lets the first page show
  // before the total is known.
  fuente_ = std::make_shared<Source>([this] { return common::context(session()).company(); }, filtro.sql, "Numero",
                                     filtro.params, Source::Count::Later);
  // Sorts on the same three columns as kOrden.
  fuente_->setOrder({{"Empresa", false}, {"Sucursal", false}, {"Numero", true}});
  gDevoluciones.setSource(fuente_, ui::Keep::Position);
  // Schedules tContar only when the count is still pending.
  tContar.setEnabled(!fuente_->counted());
}

void TListadoDevolucionesForm::botonNuevoClick() {
  session().form<TFormularioDevolucionesForm>().abrir(
      {.modo = documents::Modo::Creando, .titulo = "Nueva devolución", .alSalir = [this] { actualizar(); }});
}

void TListadoDevolucionesForm::botonEditarClick() {
  // Does nothing when no row is selected or the edit permission check fails.
  if (gDevoluciones.row() < 0 || !common::permitted(*this, perm::EditarDevoluciones)) return;
  session().form<TFormularioDevolucionesForm>().abrir(
      {.modo = documents::Modo::Editando,
       .key = {gDevoluciones.text("Empresa"), gDevoluciones.text("Sucursal"),
               std::get<std::int64_t>(gDevoluciones.value("Numero"))},
       .titulo = "Editar devolución",
       .alSalir = [this] { actualizar(); }});
}

void TListadoDevolucionesForm::botonEliminarClick() {
  if (gDevoluciones.row() < 0 || !common::permitted(*this, perm::EditarDevoluciones)) return;
  // The key is copied now and captured by value, so the confirmation deletes this row even if the
  // selection moves before it is answered.
  std::string empresa = gDevoluciones.text("Empresa"), sucursal = gDevoluciones.text("Sucursal");
  long long numero = std::get<std::int64_t>(gDevoluciones.value("Numero"));
  ui::confirm(*this,
              "Desea eliminar la devolución " + std::to_string(numero) +
                  "?, esto eliminará de forma definitiva los datos de esta devolución y será irreversible.",
              [this, empresa, sucursal, numero] { eliminar(empresa, sucursal, numero); });
}

void TListadoDevolucionesForm::eliminar(const std::string& empresa, const std::string& sucursal, long long numero) {
  documents::ReturnOutcome r = documents::deleteReturn(common::context(session()), {empresa, sucursal, numero});
  // A permission refusal is shown as a plain message and any other failure as an error. The list
  // reloads in every case, so a removed row disappears.
  if (r.refusal == documents::ReturnRefusal::Permiso) ui::message(*this, r.message);
  else if (!r) ui::error(*this, r.message);
  actualizar();
}

void TListadoDevolucionesForm::botonBuscarClick() {
  session().form<TSearchForm>().abrir(
      "Devoluciones", "Buscar una devolución",
      [this](const std::optional<common::SearchFilter>& filtro) {
        // nullopt from the dialog clears the search. The return value tells the dialog whether the
        // filter found any row.
        filtro_ = filtro;
        actualizar();
        return fuente_->size() > 0;
      },
      common::userScope(common::context(session())));
}

void TListadoDevolucionesForm::bExportarClick() {
  // Exports what consulta gives, so an applied search limits the export as it limits the grid.
  common::SearchFilter filas = consulta();
  printing::ofrecerExportacion(*this, {.sufijo = "-Devoluciones.xls",
                                       .accion = "EXPORTA DEVOLUCIONES A EXCEL",
                                       .modulo = "DEVOLUCIONES",
                                       .sql = std::move(filas.sql),
                                       .params = std::move(filas.params),
                                       .orden = kOrden,
                                       .grilla = &gDevoluciones});
}

// The template prints the rows the list shows, handed over as they are.
void TListadoDevolucionesForm::bImprimirClick() {
  report::Dataset filas;
  {
    // The lease is scoped to this block, so it ends before the print dialog opens.
    db::Lease c = common::context(session()).company();
    filas = inventory::kardex::dataset(common::searchRows(*c, consulta()).rows, camposInforme());
  }
  printing::imprimirListado(*this, {.plantilla = "Informe de devoluciones",
                                    .titulo = "Informe de devoluciones",
                                    .variables = {{"Documento", std::string("Devoluciones")}},
                                    .rowSets = {{"Consulta", std::move(filas)}}});
}

namespace documents {

// Opens, or brings back, the session's single list form under the menu's title.
void abrirDevoluciones(ui::Session& session, std::string titulo) {
  session.form<TListadoDevolucionesForm>().abrir(std::move(titulo));
}

}  // namespace documents
