/*
 * Lists the master rows of one commercial document type, named by a code, with the names of who
 * processed each document, its seller and its third party. The rows are read a page at a time
 * through a common::QuerySource into gDocumentos. abrir must come first: it validates and stores
 * codigo_, and until then actualizar, new and search do nothing. consulta builds the statement
 * from the user's scope plus the type, and export reads from it too. New and edit go to
 * TFormularioDocumentosForm, which reloads the list on exit. Delete confirms, then calls
 * deleteDocument, and labelInforme opens TInformeDocumentosForm for the same type.
 */
#include "documents/TListadoDocumentosForm.h"

#include "common/TSearchForm.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/text_case.h"
#include "common/toolbar.h"
#include "documents/TFormularioDocumentosForm.h"
#include "documents/TInformeDocumentosForm.h"
#include "documents/document_delete.h"
#include "documents/document_types.h"
#include "printing/listing_export.h"

namespace {

// usuarios is joined twice: once for the user who processed the document and once for the seller.
// Together with the third party, each name falls back to an empty string when no row matches. The
// WHERE leaves room for the conditions consulta appends.
constexpr const char* kListado =
    "SELECT m.*, (IFNULL(u.Nombre, '')) AS ProcesadoPor, (IFNULL(v.Nombre, '')) AS NombreVendedor, "
    "(IFNULL(t.Nombre, '')) AS NombreTercero FROM documentos_maestro m "
    "LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario "
    "LEFT JOIN usuarios v ON v.NumeroIdentificacion = m.Vendedor "
    "LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero WHERE m.Numero > 0";
// Documento sits before Numero because numbers repeat across types as well as across branches.
constexpr const char* kOrden = "m.Empresa, m.Sucursal, m.Documento, m.Numero DESC";
constexpr const char* kMoneda = "$#,##0.00";

ui::Column monto(const char* field, const char* title) {
  return {.field = field, .title = title, .width = 110, .align = ui::Align::Right, .format = kMoneda};
}

}  // namespace

TListadoDocumentosForm::TListadoDocumentosForm(ui::Session& session) : ui::Form(session) {
  layout();
  columnas();
  tActiva.onTimer([this] { tActivaTimer(); });
  tContar.onTimer([this] {
    tContar.setEnabled(false);
    fuente_->refresh();
    gDocumentos.reload(ui::Keep::Position);
  });
  botonNuevo.onClick([this] { botonNuevoClick(); });
  botonEditar.onClick([this] { botonEditarClick(); });
  gDocumentos.onDoubleClick([this] { botonEditarClick(); });
  botonEliminar.onClick([this] { botonEliminarClick(); });
  botonBuscar.onClick([this] { botonBuscarClick(); });
  botonSalir.onClick([this] { close(); });
  bActualizar.onClick([this] { actualizar(); });
  bExportar.onClick([this] { bExportarClick(); });
  labelInforme.onClick([this] { labelInformeClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { botonNuevoClick(); });
  onKey(ui::Key::Home, [this] { botonBuscarClick(); });
  onShow([this] {
    // Before abrir has set a code, the label keeps the caption it already has. Afterwards it
    // reads, for example, "Informe de Facturas de Venta".
    if (!codigo_.empty())
      labelInforme.setCaption("Informe de " + std::string(documents::documentType(codigo_).nombres));
    common::fillBelowTopBar(*this);
  });
}

void TListadoDocumentosForm::layout() {
  labelTitulo.setBounds(8, 8, 600, 28);
  labelTitulo.setBold(true);
  common::placeToolbar({&botonNuevo, &botonEditar, &botonEliminar, &botonBuscar, &botonSalir}, 40);
  const int top = 40 + common::kToolbarHeight + 8;
  gDocumentos.setBounds(8, top, 1000, 540);
  gbHerramientas.setBounds(1016, top, 200, 140);
  common::placeSidePanel({&bActualizar, &bExportar}, 28);
  // The report label is a clickable label placed under the title at y 108.
  labelInforme.setBounds(8, 108, 184, 24);
}

void TListadoDocumentosForm::columnas() {
  gDocumentos.setColumns({{.field = "Estado", .title = "Estado", .width = 90},
                          {.field = "Empresa", .title = "Empresa", .width = 180},
                          {.field = "Sucursal", .title = "Sucursal", .width = 130},
                          {.field = "Documento", .title = "Documento", .width = 80},
                          {.field = "Numero", .title = "Número", .width = 80, .align = ui::Align::Right},
                          {.field = "Fecha", .title = "Fecha", .width = 95, .format = "dd/MM/yyyy"},
                          {.field = "Hora", .title = "Hora", .width = 80},
                          monto("SubTotal", "SubTotal"),
                          monto("Descuento", "Descuento"),
                          monto("Iva", "Iva"),
                          monto("Total", "Total"),
                          {.field = "ProcesadoPor", .title = "Procesado Por", .width = 170},
                          {.field = "NombreVendedor", .title = "Vendedor", .width = 170},
                          {.field = "Tercero", .title = "Nit Tercero", .width = 110},
                          {.field = "NombreTercero", .title = "Nombre Tercero", .width = 220},
                          {.field = "Contabilizado", .title = "Contabilizado?", .width = 100,
                           .align = ui::Align::Center, .editor = ui::Editor::Check},
                          monto("Efectivo", "Efectivo"),
                          monto("Credito", "Credito"),
                          monto("Cheque", "Cheque"),
                          monto("Tarjeta", "Tarjeta"),
                          monto("Consignacion", "Consignacion"),
                          monto("Bono", "Bono")});
}

void TListadoDocumentosForm::abrir(std::string codigo, std::string titulo) {
  documents::documentType(codigo);  // throws for a code that is none of the seven
  // Stored only after validation, so a rejected code leaves the previous type and search in place.
  codigo_ = std::move(codigo);
  filtro_.reset();
  setCaption(titulo);
  labelTitulo.setCaption(std::move(titulo));
  show();
  // One-shot load after show; tActivaTimer disables the timer before calling actualizar.
  tActiva.setEnabled(true);
}

void TListadoDocumentosForm::tActivaTimer() {
  tActiva.setEnabled(false);
  actualizar();
}

// A bound user's company and branch are conditions; "Todas" sets none.
// The rows the grid shows, in the grid's order and then the listing's.
void TListadoDocumentosForm::bExportarClick() {
  // For the plural "Facturas de Venta" this gives the module "FACTURAS DE VENTA", the action
  // "EXPORTA FACTURAS DE VENTA A EXCEL" and the suffix "-Facturas de Venta.xls".
  const std::string plural = common::upperCase(documents::documentType(codigo_).nombres);
  common::SearchFilter filas = consulta();
  printing::ofrecerExportacion(*this, {.sufijo = "-" + std::string(documents::documentType(codigo_).nombres) + ".xls",
                                       .accion = "EXPORTA " + plural + " A EXCEL",
                                       .modulo = plural,
                                       .sql = std::move(filas.sql),
                                       .params = std::move(filas.params),
                                       .orden = "Empresa, Sucursal, Documento, Numero DESC",
                                       .grilla = &gDocumentos});
}

void TListadoDocumentosForm::labelInformeClick() {
  const documents::DocumentType& tipo = documents::documentType(codigo_);
  // Passes the type's singular, plural and code. The report form throws std::out_of_range for a
  // code that is not a commercial document's.
  session().form<TInformeDocumentosForm>().abrir(tipo.nombre, std::string(tipo.nombres), std::string(tipo.codigo));
}

common::SearchFilter TListadoDocumentosForm::consulta() const {
  // A stored search is returned as it stands, without the Variable3 condition. The scope handed to
  // the search dialog carries codigo_.
  if (filtro_) return {filtro_->sql, filtro_->params, kOrden};
  // Unlike the returns list, the scope is asked for with the document code.
  common::SearchScope scope = common::userScope(common::context(session()), codigo_);
  common::SearchFilter filtro{kListado, {}, kOrden};
  if (!scope.empresa.empty()) {
    filtro.sql += " AND m.Empresa = :Variable1";
    filtro.params.emplace_back("Variable1", scope.empresa);
  }
  if (!scope.sucursal.empty()) {
    filtro.sql += " AND m.Sucursal = :Variable2";
    filtro.params.emplace_back("Variable2", scope.sucursal);
  }
  // Appended always, so with an empty scope the statement is kListado + " AND m.Documento =
  // :Variable3", whose only parameter is codigo_.
  filtro.sql += " AND m.Documento = :Variable3";
  filtro.params.emplace_back("Variable3", codigo_);
  return filtro;
}

// Numbers repeat across companies and branches: those break the ties, so paging is stable.
void TListadoDocumentosForm::actualizar() {
  // Nothing is read before abrir has chosen a type.
  if (codigo_.empty()) return;
  using Source = common::QuerySource;
  common::SearchFilter filtro = consulta();
  fuente_ = std::make_shared<Source>([this] { return common::context(session()).company(); }, filtro.sql, "Numero",
                                     filtro.params, Source::Count::Later);
  // Documento is left out of the order: without a search, every row has codigo_ as its Documento.
  fuente_->setOrder({{"Empresa", false}, {"Sucursal", false}, {"Numero", true}});
  gDocumentos.setSource(fuente_, ui::Keep::Position);
  tContar.setEnabled(!fuente_->counted());
}

bool TListadoDocumentosForm::ventaSinBodega() {
  // True, after showing kSinBodega, only when the type needs a default warehouse and the session
  // has none. Callers stop on true.
  if (!documents::needsDefaultWarehouse(codigo_) || !common::context(session()).vBodega.empty()) return false;
  ui::error(*this, std::string(documents::kSinBodega));
  return true;
}

void TListadoDocumentosForm::botonNuevoClick() {
  if (codigo_.empty() || ventaSinBodega()) return;
  session().form<TFormularioDocumentosForm>().abrir(
      {.modo = documents::Modo::Creando, .codigo = codigo_, .origen = "Listado", .alSalir = [this] { actualizar(); }});
}

// Without the edit permission the refusal is shown and the document opens all the same, to
// be looked at only; the default warehouse matters only to who may change it.
void TListadoDocumentosForm::botonEditarClick() {
  if (gDocumentos.row() < 0) return;
  // Without the permission the editor still opens, read-only through soloLectura.
  bool editable = common::permitted(*this, documents::documentType(codigo_).permisoEditar);
  if (editable && ventaSinBodega()) return;
  session().form<TFormularioDocumentosForm>().abrir({.modo = documents::Modo::Editando,
                                                     .codigo = codigo_,
                                                     .empresa = gDocumentos.text("Empresa"),
                                                     .sucursal = gDocumentos.text("Sucursal"),
                                                     .numero = std::get<std::int64_t>(gDocumentos.value("Numero")),
                                                     .origen = "Listado",
                                                     .soloLectura = !editable,
                                                     .alSalir = [this] { actualizar(); }});
}

void TListadoDocumentosForm::botonEliminarClick() {
  // Delete needs the same edit permission as editing a row that is not read-only.
  if (gDocumentos.row() < 0 || !common::permitted(*this, documents::documentType(codigo_).permisoEditar)) return;
  std::string nombre(documents::documentType(codigo_).nombre);
  std::string empresa = gDocumentos.text("Empresa"), sucursal = gDocumentos.text("Sucursal");
  long long numero = std::get<std::int64_t>(gDocumentos.value("Numero"));
  // With the type named "Factura de Venta" and number 15, this asks "Desea eliminar la Factura de
  // Venta 15?, ...".
  ui::confirm(*this,
              "Desea eliminar la " + nombre + " " + std::to_string(numero) +
                  "?, esto eliminará de forma definitiva los datos de esta " + nombre + " y será irreversible.",
              [this, empresa, sucursal, numero] { eliminar(empresa, sucursal, numero); });
}

void TListadoDocumentosForm::eliminar(const std::string& empresa, const std::string& sucursal, long long numero) {
  // The key includes codigo_, because company, branch and number alone can match documents of
  // other types.
  documents::Outcome r = documents::deleteDocument(common::context(session()), {empresa, sucursal, codigo_, numero});
  // A permission refusal is a plain message and other failures are errors. The list reloads
  // afterwards whatever the outcome.
  if (r.refusal == documents::Refusal::Permiso) ui::message(*this, r.message);
  else if (!r) ui::error(*this, r.message);
  actualizar();
}

void TListadoDocumentosForm::botonBuscarClick() {
  if (codigo_.empty()) return;
  std::string singular(documents::documentType(codigo_).nombre);
  session().form<TSearchForm>().abrir(
      "Documentos", "Buscar una " + singular,
      [this](const std::optional<common::SearchFilter>& filtro) {
        filtro_ = filtro;
        actualizar();
        // Tells the search dialog whether the filter found any row; nullopt has already cleared
        // the search.
        return fuente_->size() > 0;
      },
      common::userScope(common::context(session()), codigo_));
}
