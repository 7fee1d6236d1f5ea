#include "documents/TInformeDocumentosForm.h"

#include <algorithm>

#include "common/date_box_text.h"
#include "common/date_text.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "documents/document_types.h"
#include "documents/documents_report.h"
#include "masterdata/TConsultaTercerosForm.h"
#include "printing/print_procedure.h"
#include "server/TConsultaUsuariosForm.h"

namespace {

// Existence checks for the lookup boxes. The seller box uses kUsuario, so sellers are looked up
// among users.
const char* const kTercero = "SELECT 1 FROM terceros WHERE NumeroIdentificacion = :Variable LIMIT 1";
const char* const kUsuario = "SELECT 1 FROM usuarios WHERE NumeroIdentificacion = :Variable LIMIT 1";

// A box left empty means every one again.
std::string boxValue(const ui::Edit& caja) {
  // An empty box is sent as kTodos, the same value the boxes show by default.
  return caja.text().empty() ? std::string(documents::kTodos) : caja.text();
}

}  // namespace

TInformeDocumentosForm::TInformeDocumentosForm(ui::Session& session) : ui::Form(session) {
  layout();
  comboFormaPago.setItems(documents::reportPaymentForms());
  comboOpciones.setItems(documents::reportLayouts());
  comboAgrupar.setItems(documents::reportGroupings());
  for (ui::Combo* combo : {&comboFormaPago, &comboOpciones, &comboAgrupar}) combo->setItemIndex(0);
  // Called once here so the grouping row's visibility matches index 0 before any change event.
  comboOpcionesChange();
  tCargar.onTimer([this] { tCargarTimer(); });
  wireBox(editTercero, kTercero, "No existen terceros identificados con éste númro de identificación");
  wireBox(editUsuario, kUsuario, "No existen usuarios identificados con éste número de identificación");
  wireBox(editVendedor, kUsuario, "No existen vendedores identificados con éste número de identificación");
  comboOpciones.onChange([this] { comboOpcionesChange(); });
  botonTerceros.onClick([this] { botonTercerosClick(); });
  botonUsuarios.onClick([this] { botonUsuariosClick(editUsuario, "Consulta rápida de usuarios"); });
  botonVendedores.onClick([this] { botonUsuariosClick(editVendedor, "Consulta rápida de vendedoress"); });
  botonGenerar.onClick([this] { botonGenerarClick(); });
  botonSalir.onClick([this] { salir(); });
  onKey(ui::Key::F4, [this] { botonTercerosClick(); });
  // F2 opens the seller lookup, not the user lookup.
  onKey(ui::Key::F2, [this] { botonUsuariosClick(editVendedor, "Consulta rápida de vendedoress"); });
  onKey(ui::Key::Esc, [this] { salir(); });
  onShow([this] { common::fillBelowTopBar(*this); });
}

// The first parameter is unnamed and not used.
void TInformeDocumentosForm::abrir(std::string_view, std::string plural, std::string codigo) {
  documents::documentType(codigo);
  plural_ = std::move(plural);
  codigo_ = std::move(codigo);
  setCaption("Informe de " + plural_);
  labelTitulo.setCaption("Informe de " + plural_);
  show();
  tCargar.setEnabled(true);
}

void TInformeDocumentosForm::layout() {
  labelTitulo.setBounds(8, 8, 560, 28);
  // Labels sit at x 8, controls at 130 and lookup buttons at 404. Each fila call places one row
  // and moves top down 36. Rows start at 48, so Empresa is at 48, Tercero at 120 and Agrupar at
  // 372, and the action buttons land at 416.
  const int etiqueta = 8, caja = 130, boton = 404;
  int top = 48;
  auto fila = [&](ui::Label& label, ui::Widget& control, int ancho) {
    label.setBounds(etiqueta, top + 4, 120, 24);
    control.setBounds(caja, top, ancho, 28);
    top += 36;
  };
  fila(labelEmpresa, comboEmpresa, 466);
  fila(labelSucursal, comboSucursal, 466);
  // Each lookup button is placed before its fila call so it shares that row's top.
  botonTerceros.setBounds(boton, top, 192, 28);
  fila(labelTercero, editTercero, 266);
  botonUsuarios.setBounds(boton, top, 192, 28);
  fila(labelUsuario, editUsuario, 266);
  botonVendedores.setBounds(boton, top, 192, 28);
  fila(labelVendedor, editVendedor, 266);
  fila(labelFormaPago, comboFormaPago, 266);
  fila(labelDesde, dateDesde, 160);
  fila(labelHasta, dateHasta, 160);
  fila(labelOpciones, comboOpciones, 266);
  fila(labelAgrupar, comboAgrupar, 266);
  botonGenerar.setBounds(caja, top + 8, 180, 32);
  botonSalir.setBounds(caja + 188, top + 8, 200, 32);
}

void TInformeDocumentosForm::tCargarTimer() {
  // Disabled first so the loading runs once per abrir. Every filter is reset on each opening.
  tCargar.setEnabled(false);
  auto& ctx = common::context(session());
  comboEmpresa.setItems(documents::reportCompanies(ctx));
  comboSucursal.setItems(documents::reportBranches(ctx));
  comboEmpresa.setItemIndex(0);
  comboSucursal.setItemIndex(0);
  for (ui::Edit* caja : {&editTercero, &editUsuario, &editVendedor}) caja->setText(std::string(documents::kTodos));
  comboFormaPago.setItemIndex(0);
  comboOpciones.setItemIndex(0);
  comboAgrupar.setItemIndex(0);
  comboOpcionesChange();
  dateDesde.setDate(common::today());
  dateHasta.setDate(common::today());
}

void TInformeDocumentosForm::comboOpcionesChange() {
  // The grouping row is shown only for the ConGraficas layout.
  const bool graficas = comboOpciones.itemIndex() == static_cast<int>(documents::ReportLayout::ConGraficas);
  labelAgrupar.setVisible(graficas);
  comboAgrupar.setVisible(graficas);
}

// "Todos" goes when the box is clicked and comes back when it is left empty; a number is
// looked up as it is left.
void TInformeDocumentosForm::wireBox(ui::Edit& caja, const char* sql, const char* noExiste) {
  // caja is captured by reference; it is a member box of this form, so it lives as long as the
  // handlers.
  auto vaciar = [&caja] {
    if (caja.text() == documents::kTodos) caja.clear();
  };
  caja.onEnter(vaciar);
  caja.onClick(vaciar);
  caja.onExit([this, &caja, sql, noExiste] {
    // On leaving the box: empty becomes kTodos again, kTodos is accepted, and a number that is
    // found is accepted. Any other number shows noExiste and puts the focus back in the box.
    if (caja.text().empty()) return caja.setText(std::string(documents::kTodos));
    if (caja.text() == documents::kTodos) return;
    db::Lease c = common::context(session()).company();
    if (c->query(sql).bind("Variable", caja.text()).optional()) return;
    ui::error(*this, noExiste);
    caja.focus();
  });
}

void TInformeDocumentosForm::botonTercerosClick() {
  auto& consulta = session().form<TConsultaTercerosForm>();
  consulta.abrir("InformeDocumentos", [this](const std::string& numero) {
    // An empty number from the lookup leaves the box as it was.
    if (numero.empty()) return;
    editTercero.setText(numero);
    editTercero.focus();
  });
  consulta.setCaption("Consulta rápida de terceros");
}

void TInformeDocumentosForm::botonUsuariosClick(ui::Edit& caja, const char* titulo) {
  auto& consulta = session().form<TConsultaUsuariosForm>();
  consulta.abrir([&caja](const std::string& numero) {
    if (numero.empty()) return;
    caja.setText(numero);
    caja.focus();
  });
  consulta.setCaption(titulo);
}

void TInformeDocumentosForm::botonGenerarClick() {
  auto desde = common::isoDate(dateDesde.text());
  auto hasta = common::isoDate(dateHasta.text());
  // isoDate gives no value for text it cannot parse; either bad date stops the report.
  if (!desde || !hasta) return ui::error(*this, "Digite una fecha válida en el formato dd/mm/aaaa.");
  documents::ReportFilter filtro{.codigo = codigo_,
                                 .empresa = comboEmpresa.text(),
                                 .sucursal = comboSucursal.text(),
                                 .tercero = boxValue(editTercero),
                                 .usuario = boxValue(editUsuario),
                                 .vendedor = boxValue(editVendedor),
                                 .formaPago = comboFormaPago.text(),
                                 .desde = *desde,
                                 .hasta = *hasta,
                                 .opciones = static_cast<documents::ReportLayout>(std::max(0, comboOpciones.itemIndex())),
                                 .agrupar = static_cast<documents::ReportGrouping>(std::max(0, comboAgrupar.itemIndex()))};
  auto& ctx = common::context(session());
  report::Dataset filas = documents::documentsReport(ctx, filtro);
  // An empty result shows a message and nothing is printed.
  if (filas.rows.empty()) return ui::error(*this, "No se encontró datos con esos filtros");
  const std::string titulo = "Informe de " + plural_;
  // Costos is "Si" only with the EditarProductos permission; it is passed to the template as a
  // variable.
  const bool costos = perm::allowed(ctx.vPermisos, perm::EditarProductos);
  printing::imprimirListado(*this, {.plantilla = "Informe de documentos",
                                    .titulo = titulo,
                                    .variables = {{"Empresas", comboEmpresa.text()},
                                                  {"Sucursales", comboSucursal.text()},
                                                  {"Tercero", filtro.tercero},
                                                  {"Usuario", filtro.usuario},
                                                  {"Vendedor", filtro.vendedor},
                                                  {"FormaPago", filtro.formaPago},
                                                  {"Documento", plural_},
                                                  {"Opciones", comboOpciones.text()},
                                                  {"Agrupacion", comboAgrupar.text()},
                                                  {"Costos", std::string(costos ? "Si" : "No")}},
                                    .rowSets = {{"Consulta", std::move(filas)}},
                                    .archivo = titulo});
}

void TInformeDocumentosForm::salir() {
  // The report table is dropped before the window closes, whether or not a report was generated.
  documents::dropReportTable(common::context(session()));
  close();
}
