#include "treasury/TCarteraForm.h"

#include "common/guard.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "masterdata/TConsultaTercerosForm.h"
#include "printing/print_procedure.h"
#include "server/TConsultaUsuariosForm.h"
#include "treasury/receivables_report.h"

namespace {

// kTodos marks an unfiltered box; kTodas is the first zone item.
constexpr const char* kTodos = "Todos";
constexpr const char* kTodas = "Todas";

// "Todos" or an empty box: every one.
std::string boxValue(const ui::Edit& caja) { return caja.text() == kTodos ? std::string() : caja.text(); }

// The template's filter variables: "%%" for every one, else the text.
std::string variable(const std::string& valor) { return valor.empty() ? "%%" : valor; }

void wireAll(ui::Edit& caja) {
  caja.onEnter([&caja] {
    if (caja.text() == kTodos) caja.setText("");
  });
  caja.onExit([&caja] {
    if (caja.text().empty()) caja.setText(kTodos);
  });
}

}  // namespace

// rol_ defaults to "Cliente" until abrir sets it.
TCarteraForm::TCarteraForm(ui::Session& session) : ui::Form(session) {
  layout();
  wireAll(editTercero);
  wireAll(editVendedor);
  tCargar.onTimer([this] { tCargarTimer(); });
  botonTerceros.onClick([this] { botonTercerosClick(); });
  botonVendedores.onClick([this] { botonVendedoresClick(); });
  botonConsultar.onClick([this] { botonConsultarClick(); });
  botonSalir.onClick([this] { close(); });
  onKey(ui::Key::F4, [this] { botonTercerosClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onShow([this] { common::fillBelowTopBar(*this); });
}

void TCarteraForm::abrir(std::string rol, std::string titulo) {
  rol_ = std::move(rol);
  setCaption(titulo);
  labelTitulo.setCaption(titulo);
  // Only "Cliente" gives the customer wording; any other role is treated as supplier.
  labelTercero.setCaption(clientes() ? "Cliente:" : "Proveedor:");
  botonTerceros.setHint(clientes() ? "Consulta rápida de clientes" : "Consulta rápida de proveedores");
  // The seller row applies only to receivables. For payables it is hidden, and filtro() leaves
  // vendedor unset.
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{&labelVendedor, &editVendedor, &botonVendedores})
    w->setVisible(clientes());
  // Both boxes reset to the placeholder on each opening, so an earlier run's filter does not carry
  // over; the timer resets the zone list.
  editTercero.setText(kTodos);
  editVendedor.setText(kTodos);
  show();
  tCargar.setEnabled(true);
}

void TCarteraForm::layout() {
  labelTitulo.setBounds(8, 8, 560, 28);
  labelTercero.setBounds(8, 52, 110, 24);
  editTercero.setBounds(120, 48, 250, 28);
  botonTerceros.setBounds(378, 48, 190, 28);
  labelVendedor.setBounds(8, 88, 110, 24);
  editVendedor.setBounds(120, 84, 250, 28);
  botonVendedores.setBounds(378, 84, 190, 28);
  labelZona.setBounds(8, 124, 110, 24);
  comboZona.setBounds(120, 120, 250, 28);
  botonConsultar.setBounds(120, 164, 200, 32);
  botonSalir.setBounds(328, 164, 240, 32);
}

void TCarteraForm::tCargarTimer() {
  tCargar.setEnabled(false);
  // The zone list starts with "Todas" at index 0, which filtro() treats as no zone; GROUP BY makes
  // the zones distinct, and they come sorted.
  std::vector<std::string> zonas{kTodas};
  for (const db::Row& r :
       common::context(session()).company()->query("SELECT Zona FROM terceros GROUP BY Zona ORDER BY Zona").all())
    zonas.push_back(r.text("Zona"));
  comboZona.setItems(std::move(zonas));
  comboZona.setItemIndex(0);
}

void TCarteraForm::botonTercerosClick() {
  auto& consulta = session().form<TConsultaTercerosForm>();
  // An empty number leaves the box unchanged.
  consulta.abrir("Cartera", [this](const std::string& numero) {
    if (numero.empty()) return;
    editTercero.setText(numero);
    editTercero.focus();
  });
  consulta.setCaption(clientes() ? "Consulta rápida de clientes" : "Consulta rápida de proveedores");
}

void TCarteraForm::botonVendedoresClick() {
  // F4 reaches only the third-party lookup. This guard keeps the seller lookup from acting for
  // payables, where its button is hidden.
  if (!clientes()) return;
  auto& consulta = session().form<TConsultaUsuariosForm>();
  consulta.abrir([this](const std::string& numero) {
    if (numero.empty()) return;
    editVendedor.setText(numero);
    editVendedor.focus();
  });
  consulta.setCaption("Consulta rápida de vendedores");
}

treasury::OpenItemsFilter TCarteraForm::filtro() const {
  // Starts from the session's boundFilter. An empty string from boxValue means no third-party or
  // seller filter, and the zone is set only when an item other than "Todas" is chosen.
  treasury::OpenItemsFilter f = treasury::boundFilter(common::context(session()));
  f.tercero = boxValue(editTercero);
  if (clientes()) f.vendedor = boxValue(editVendedor);
  if (comboZona.itemIndex() > 0) f.zona = comboZona.text();
  return f;
}

void TCarteraForm::botonConsultarClick() {
  // The permission depends on the role: ConsultarCarteraPorCobrar for customers,
  // ConsultarCarteraPorPagar otherwise.
  if (!common::permitted(*this, clientes() ? perm::ConsultarCarteraPorCobrar : perm::ConsultarCarteraPorPagar)) return;
  const auto& ctx = common::context(session());
  treasury::Side side = clientes() ? treasury::Side::Receivables : treasury::Side::Payables;
  treasury::OpenItemsFilter f = filtro();
  // The rows are fetched before the credit refresh below, and the refresh runs even when no rows
  // come back.
  report::Dataset filas = treasury::reportRows(ctx, side, f);
  // Only a run over every third party knows all they owe.
  if (clientes() && treasury::coversEveryThirdParty(f)) treasury::refreshEveryCredit(ctx);
  if (filas.rows.empty()) return ui::error(*this, "No hay datos con esos fltros");
  // For customers the title becomes "Cartera por cobrar CXC" and the file name "Informe de cartera
  // por cobrar CXC".
  const char* sufijo = clientes() ? "cobrar CXC" : "pagar CXP";
  // variable() turns each empty filter value into "%%". The row set is named "cxc" or "cxp" by
  // role.
  printing::imprimirListado(*this, {.plantilla = clientes() ? "Cartera por cobrar" : "Cartera por pagar",
                                    .titulo = std::string("Cartera por ") + sufijo,
                                    .variables = {{"Tercero", variable(f.tercero)},
                                                  {"Vendedor", variable(f.vendedor)},
                                                  {"Zona", variable(f.zona)}},
                                    .rowSets = {{clientes() ? "cxc" : "cxp", std::move(filas)}},
                                    .archivo = std::string("Informe de cartera por ") + sufijo});
}

namespace treasury {
// Menu entry: passes rol and titulo to abrir, which shows the form.
void abrirCartera(ui::Session& session, std::string rol, std::string titulo) {
  session.form<TCarteraForm>().abrir(std::move(rol), std::move(titulo));
}
}  // namespace treasury
