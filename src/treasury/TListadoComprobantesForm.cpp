/*
 * Lists the vouchers of one voucher code on two tabs: the voucher headers, with the processing
 * user's name and the third party's name, and the crossing rows of the vouchers. `abrir` sets the
 * code, clears both searches, sets the title and starts a one-shot timer; when it fires,
 * `actualizar` builds a query source for each tab. Each tab has its own optional search filter,
 * and `consulta` picks between that filter and the listing's own query, which is limited by the
 * user's company and branch and always by the code. New, edit, delete, search, export and print
 * all do nothing until a code is set. The editor gets `actualizar` as its leaving callback, so the
 * list is read again after editing.
 */
#include "treasury/TListadoComprobantesForm.h"

#include "common/TSearchForm.h"
#include "common/guard.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/text_case.h"
#include "common/toolbar.h"
#include "inventory/kardex.h"
#include "printing/listing_export.h"
#include "printing/print_procedure.h"
#include "treasury/TFormularioComprobantesForm.h"
#include "treasury/voucher_store.h"

namespace {

// The LEFT JOINs, together with `IFNULL(..., '')`, keep vouchers whose user or third party has no
// matching row, showing an empty name instead of dropping the voucher; `Numero > 0` is the base
// the `AND` conditions attach to.
constexpr const char* kMaestro =
    "SELECT m.*, IFNULL(u.Nombre, '') AS ProcesadoPor, IFNULL(t.Nombre, '') AS NombreTercero "
    "FROM comprobantes_maestro m LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario "
    "LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero WHERE m.Numero > 0";
constexpr const char* kCruzados = "SELECT m.* FROM comprobantes_detalle_cartera m WHERE m.Numero > 0";
// Within each company, branch and document, the highest numbers come first; `actualizar` sets the
// same order on its sources.
constexpr const char* kOrden = "Empresa, Sucursal, Documento, Numero DESC";
constexpr const char* kMoneda = "$#,##0.00";

// Builds a right-aligned currency column of width 120, shared by the `Total` and amount columns.
ui::Column monto(const char* field, const char* title) {
  return {.field = field, .title = title, .width = 120, .align = ui::Align::Right, .format = kMoneda};
}

std::string minusculas(std::string_view text) {
  std::string out(text);
  // The cast to `unsigned char` keeps `std::tolower` defined for bytes above 127, which it leaves
  // unchanged in the default "C" locale.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

TListadoComprobantesForm::TListadoComprobantesForm(ui::Session& session) : ui::Form(session) {
  layout();
  columnas();
  // The timer turns itself off before loading, so each `abrir` triggers one load.
  tActiva.onTimer([this] {
    tActiva.setEnabled(false);
    actualizar();
  });
  botonNuevo.onClick([this] { botonNuevoClick(); });
  botonEditar.onClick([this] { botonEditarClick(); });
  gMaestro.onDoubleClick([this] { botonEditarClick(); });
  botonEliminar.onClick([this] { botonEliminarClick(); });
  botonBuscar.onClick([this] { botonBuscarClick(); });
  botonSalir.onClick([this] { close(); });
  bExportar.onClick([this] { bExportarClick(); });
  bImprimir.onClick([this] { bImprimirClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { botonNuevoClick(); });
  onKey(ui::Key::Home, [this] { botonBuscarClick(); });
  // Unlike the other listings, showing does not start the timer; only `abrir` does, so the code is
  // always set before a load.
  onShow([this] { common::fillBelowTopBar(*this); });
}

void TListadoComprobantesForm::layout() {
  labelTitulo.setBounds(8, 8, 700, 28);
  labelTitulo.setBold(true);
  common::placeToolbar({&botonNuevo, &botonEditar, &botonEliminar, &botonBuscar, &botonSalir}, 40);
  const int top = 40 + common::kToolbarHeight + 8;
  pcListado.setBounds(8, top, 1000, 560);
  gMaestro.setBounds(4, 4, 986, 520);
  gCruzados.setBounds(4, 4, 986, 520);
  gbHerramientas.setBounds(1016, top, 200, 120);
  common::placeSidePanel({&bExportar, &bImprimir}, 28);
}

void TListadoComprobantesForm::columnas() {
  gMaestro.setColumns({{.field = "Estado", .title = "Estado", .width = 90},
                       {.field = "Empresa", .title = "Empresa", .width = 180},
                       {.field = "Sucursal", .title = "Sucursal", .width = 130},
                       {.field = "Documento", .title = "Documento", .width = 80},
                       {.field = "Numero", .title = "Numero", .width = 80, .align = ui::Align::Right},
                       {.field = "Fecha", .title = "Fecha", .width = 95, .format = "dd/MM/yyyy"},
                       {.field = "Hora", .title = "Hora", .width = 80},
                       monto("Total", "Total"),
                       {.field = "Concepto", .title = "Concepto", .width = 140},
                       {.field = "Observaciones", .title = "Observaciones", .width = 220},
                       {.field = "ProcesadoPor", .title = "Procesado Por", .width = 170},
                       {.field = "Tercero", .title = "Nit Tercero", .width = 110},
                       {.field = "NombreTercero", .title = "NombreTercero", .width = 220}});
  gCruzados.setColumns({{.field = "Estado", .title = "Estado", .width = 90},
                        {.field = "Empresa", .title = "Empresa", .width = 180},
                        {.field = "Sucursal", .title = "Sucursal", .width = 130},
                        {.field = "Documento", .title = "Documento", .width = 80},
                        {.field = "Numero", .title = "Numero", .width = 80, .align = ui::Align::Right},
                        {.field = "TipoDocumentoCruce", .title = "Documento cruce", .width = 110},
                        {.field = "NumeroDocumentoCruce", .title = "No. Documento cruce", .width = 130,
                         .align = ui::Align::Right},
                        {.field = "Descripcion", .title = "Descripcion", .width = 240},
                        monto("SaldoActual", "Saldo actual"),
                        monto("Valor", "Valor abonado"),
                        monto("NuevoSaldo", "Nuevo saldo")});
}

void TListadoComprobantesForm::abrir(std::string codigo) {
  // `codigo_` is assigned only after the type lookup succeeds, so an unknown code leaves the
  // form's state as it was.
  const treasury::VoucherType& tipo = treasury::voucherType(codigo);  // throws for any other code
  codigo_ = std::move(codigo);
  // Both searches are cleared so that a filter built for one code is never applied to another.
  filtroMaestro_.reset();
  filtroCruzados_.reset();
  // The title is "Administración de " followed by the type's plural name in lower case.
  std::string titulo = "Administración de " + minusculas(tipo.nombres);
  setCaption(titulo);
  labelTitulo.setCaption(titulo);
  show();
  // The timer starts after `show()`, so the first load happens with the form visible.
  tActiva.setEnabled(true);
}

bool TListadoComprobantesForm::enCruzados() const { return pcListado.active() == &tsCruzados; }

common::SearchFilter TListadoComprobantesForm::consulta(bool cruzados) const {
  const auto& filtro = cruzados ? filtroCruzados_ : filtroMaestro_;
  // A search's SQL and parameters are used as given, with only the order replaced; the user's
  // scope reaches it through the search dialog (see `botonBuscarClick`).
  if (filtro) return {filtro->sql, filtro->params, kOrden};
  // The scope is asked for this voucher code.
  common::SearchScope scope = common::userScope(common::context(session()), codigo_);
  common::SearchFilter own{cruzados ? kCruzados : kMaestro, {}, kOrden};
  if (!scope.empresa.empty()) {
    // A user bound to a company but not a branch gets `Variable1` and `Variable3` only.
    own.sql += " AND m.Empresa = :Variable1";
    own.params.emplace_back("Variable1", scope.empresa);
  }
  if (!scope.sucursal.empty()) {
    own.sql += " AND m.Sucursal = :Variable2";
    own.params.emplace_back("Variable2", scope.sucursal);
  }
  // The code condition is always added, so the listing never mixes codes.
  own.sql += " AND m.Documento = :Variable3";
  own.params.emplace_back("Variable3", codigo_);
  return own;
}

void TListadoComprobantesForm::actualizar() {
  // Nothing is loaded before `abrir` has set a code.
  if (codigo_.empty()) return;
  using Source = common::QuerySource;
  // The sources get a function that returns a company lease, not a lease itself.
  auto connect = [this] { return common::context(session()).company(); };
  common::SearchFilter m = consulta(false), x = consulta(true);
  // `Id` is the key field of both sources.
  maestro_ = std::make_shared<Source>(connect, m.sql, "Id", m.params);
  // `true` on `Numero` matches the `Numero DESC` of `kOrden`.
  maestro_->setOrder({{"Empresa", false}, {"Sucursal", false}, {"Documento", false}, {"Numero", true}});
  // Both grids keep their positions across reloads, so the row left in the editor stays selected.
  gMaestro.setSource(maestro_, ui::Keep::Position);
  cruzados_ = std::make_shared<Source>(connect, x.sql, "Id", x.params);
  cruzados_->setOrder({{"Empresa", false}, {"Sucursal", false}, {"Documento", false}, {"Numero", true}});
  gCruzados.setSource(cruzados_, ui::Keep::Position);
}

void TListadoComprobantesForm::botonNuevoClick() {
  if (codigo_.empty()) return;
  // `alSalir` reloads both tabs when the editor is left.
  session().form<TFormularioComprobantesForm>().abrir(
      {.modo = documents::Modo::Creando, .codigo = codigo_, .origen = "Listado", .alSalir = [this] { actualizar(); }});
}

void TListadoComprobantesForm::botonEditarClick() {
  if (codigo_.empty() || gMaestro.row() < 0) return;
  // The edit permission is checked here, before the editor is opened.
  if (!common::permitted(*this, treasury::voucherType(codigo_).permisoEditar)) return;
  session().form<TFormularioComprobantesForm>().abrir({.modo = documents::Modo::Editando,
                                                       .codigo = codigo_,
                                                       .empresa = gMaestro.text("Empresa"),
                                                       .sucursal = gMaestro.text("Sucursal"),
                                                       .numero = std::get<std::int64_t>(gMaestro.value("Numero")),
                                                       .origen = "Listado",
                                                       .alSalir = [this] { actualizar(); }});
}

void TListadoComprobantesForm::botonEliminarClick() {
  if (codigo_.empty() || gMaestro.row() < 0) return;
  const treasury::VoucherType& tipo = treasury::voucherType(codigo_);
  if (!common::permitted(*this, tipo.permisoEditar)) return;
  // The key values are copied now so that the confirmed deletion acts on the voucher named in the
  // question.
  std::string empresa = gMaestro.text("Empresa"), sucursal = gMaestro.text("Sucursal");
  std::int64_t numero = std::get<std::int64_t>(gMaestro.value("Numero"));
  std::string nombre(tipo.nombre);
  ui::confirm(*this,
              "Desea eliminar el " + nombre + " " + std::to_string(numero) +
                  "?, esto eliminará de forma definitiva los datos de este " + nombre + " y será irreversible.",
              [this, empresa, sucursal, numero] { eliminar(empresa, sucursal, numero); });
}

void TListadoComprobantesForm::eliminar(const std::string& empresa, const std::string& sucursal,
                                        std::int64_t numero) {
  // Asked again: the answer may come after the permission was taken away.
  if (!common::permitted(*this, treasury::voucherType(codigo_).permisoEditar)) return;
  // A failed outcome is shown with its message; the list is reloaded either way.
  documents::Outcome r = treasury::deleteVoucher(common::context(session()), {empresa, sucursal, codigo_, numero});
  if (!r) ui::error(*this, r.message);
  actualizar();
}

void TListadoComprobantesForm::botonBuscarClick() {
  if (codigo_.empty()) return;
  // The tab is fixed when the dialog opens, so the result goes to that tab's filter even if the
  // user switches tabs meanwhile.
  bool cruzados = enCruzados();
  session().form<TSearchForm>().abrir(
      cruzados ? "Comprobantes cartera" : "Comprobantes",
      "Buscar un " + std::string(treasury::voucherType(codigo_).nombre),
      [this, cruzados](const std::optional<common::SearchFilter>& filtro) {
        (cruzados ? filtroCruzados_ : filtroMaestro_) = filtro;
        actualizar();
        // The callback reports whether that same tab's source has any rows.
        return (cruzados ? cruzados_ : maestro_)->size() > 0;
      },
      common::userScope(common::context(session()), codigo_));
}

void TListadoComprobantesForm::bExportarClick() {
  if (codigo_.empty()) return;
  const treasury::VoucherType& tipo = treasury::voucherType(codigo_);
  // The upper-cased plural name serves as both the module and part of the action text.
  const std::string plural = common::upperCase(tipo.nombres);
  bool cruzados = enCruzados();
  // The export uses the active tab's query, search included, so the file holds the rows that tab
  // lists.
  common::SearchFilter filas = consulta(cruzados);
  printing::ofrecerExportacion(*this, {.sufijo = "-" + std::string(tipo.nombres) + ".xls",
                                       .accion = "EXPORTA " + plural + " A EXCEL",
                                       .modulo = plural,
                                       .sql = std::move(filas.sql),
                                       .params = std::move(filas.params),
                                       .orden = kOrden,
                                       .grilla = cruzados ? &gCruzados : &gMaestro});
}

// The template gets the vouchers listed, as the list shows them.
void TListadoComprobantesForm::bImprimirClick() {
  if (codigo_.empty()) return;
  using report::FieldType;
  // Built once and then reused: the names and types of the header fields handed to the report
  // template.
  static const std::vector<report::Field> campos = {
      {"Estado", FieldType::Text},      {"Empresa", FieldType::Text},       {"Sucursal", FieldType::Text},
      {"Documento", FieldType::Text},   {"Numero", FieldType::Integer},     {"Fecha", FieldType::Date},
      {"Hora", FieldType::Time},        {"Total", FieldType::Float},        {"Concepto", FieldType::Text},
      {"Observaciones", FieldType::Text}, {"ProcesadoPor", FieldType::Text}, {"Tercero", FieldType::Text},
      {"NombreTercero", FieldType::Text}};
  // Printing always uses the header tab's query, whichever tab is active.
  common::SearchFilter filas = consulta(false);
  db::Lease c = common::context(session()).company();
  // The rows are read in full here, not a page at a time, and then typed by `campos`.
  report::Dataset datos = inventory::kardex::dataset(common::searchRows(*c, filas).rows, campos);
  std::string titulo = "Informe de " + std::string(treasury::voucherType(codigo_).nombres);
  // The title is used for the template variable, the heading and the output file name.
  printing::imprimirListado(*this, {.plantilla = "Informe de comprobantes",
                                    .titulo = titulo,
                                    .variables = {{"Documento", codigo_}, {"Titulo", titulo}},
                                    .rowSets = {{"Comprobantes", std::move(datos)}},
                                    .archivo = titulo});
}
