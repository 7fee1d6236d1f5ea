/*
 * Runs the product movement screen for one MovementScreenLook. The constructor lays out and wires
 * the boxes, and each time the window is shown it starts tCargar. That timer's single tick fills
 * the lists from the company database and resets every filter to its default. The lookup buttons
 * and keys open the product, third-party and user queries, which write the chosen code back into
 * their box. botonGenerarClick turns the boxes into a MovementReportFilter and the template's
 * variables, runs movementReport and prints the row sets; closing the window drops the report's
 * work table.
 */
#include "documents/product_movement_screen.h"

#include <utility>
#include <vector>

#include "common/choice_items.h"
#include "common/date_text.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "inventory/kardex_filters.h"
#include "masterdata/TConsultaProductosForm.h"
#include "masterdata/TConsultaTercerosForm.h"
#include "printing/print_procedure.h"
#include "server/TConsultaUsuariosForm.h"

namespace documents {

namespace {

constexpr const char* kTodos = MovementReportFilter::kTodos;
constexpr const char* kTodas = MovementReportFilter::kTodas;
// The first item is kTodas, so choice() maps index 0 to "Todas". The other names go to
// movementReport, which throws for any name paymentFormColumn does not know.
const std::vector<std::string> kFormasPago = {kTodas, "Efectivo", "Credito", "Cheque", "Tarjeta", "Consignación", "Bono"};
const std::vector<std::string> kCostos = {"Con costos", "Sin costos"};

// A list's choice, or "Todos"/"Todas" when its first item is chosen.
std::string choice(const ui::Combo& combo, const char* todos) {
  // An index of 0 or below gives the word, so a list with nothing chosen also means no condition.
  return combo.itemIndex() <= 0 ? std::string(todos) : combo.text();
}

// A box's text, "Todos" when empty; templates read "%%" for every one.
std::string boxValue(const ui::Edit& box) { return box.text().empty() ? std::string(kTodos) : box.text(); }
std::string variableOf(const ui::Edit& box) { return boxValue(box) == kTodos ? "%%" : box.text(); }

}  // namespace

ProductMovementScreen::ProductMovementScreen(ui::Session& session, MovementScreenLook look)
    : ui::Form(session), look_(std::move(look)) {
  setCaption(look_.caption);
  labelTitulo.setCaption(look_.titulo);
  layout();
  wireBoxes();
  tCargar.onTimer([this] { tCargarTimer(); });
  botonProducto.onClick([this] { botonProductoClick(); });
  botonTercero.onClick([this] { botonTerceroClick(); });
  botonVendedores.onClick([this] { botonVendedoresClick(); });
  botonGenerar.onClick([this] { botonGenerarClick(); });
  botonSalir.onClick([this] { close(); });
  onKey(look_.teclaProducto, [this] { botonProductoClick(); });
  onKey(ui::Key::F4, [this] { botonTerceroClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
  // Drops the work table for this screen's movement, so it does not outlive the window.
  onClose([this] { dropMovementTable(common::context(this->session()), look_.movimiento); });
  onShow([this] {
    common::fillBelowTopBar(*this);
    // The lists fill only once the window is shown. Each new show enables the timer again, which
    // refills the lists and resets the filters.
    tCargar.setEnabled(true);
  });
}

void ProductMovementScreen::wireBoxes() {
  using inventory::kardex::CodeCheck;
  // Sales and purchases find a product by any of its extra codes too.
  CodeCheck producto;
  // Proveedor keeps CodeCheck's own defaults; only sales and purchases get the query that also
  // searches productos_codigos.
  if (look_.movimiento != Movimiento::Proveedor)
    producto.sql = "SELECT 1 FROM productos p LEFT OUTER JOIN productos_codigos o ON (o.Plu = p.Plu)"
                   " WHERE p.Plu = :Variable OR o.Codigo = :Variable LIMIT 1";
  inventory::kardex::wireCodeBox(*this, editCodigo, producto);
  inventory::kardex::wireCodeBox(*this, editTercero,
                                 {.sql = "SELECT 1 FROM terceros WHERE NumeroIdentificacion = :Variable",
                                  .mensaje = look_.terceroDesconocido});
  inventory::kardex::wireCodeBox(*this, editVendedor,
                                 {.sql = "SELECT 1 FROM usuarios WHERE NumeroIdentificacion = :Variable",
                                  .mensaje = "No existen vendedores identificados con éste número de identificación"});
}

// Hidden rows are skipped when placing controls, so the visible rows stack 36 pixels apart with no
// gaps. Purchases hide Marca, Fabricante, Vendedor and Costos, which moves Bodega and the rows
// after it up. The two buttons sit 8 pixels below the last visible row.
void ProductMovementScreen::layout() {
  struct Row {
    ui::Label& label;
    ui::Widget& control;
    ui::Button* boton;
    bool shown;
  };
  const bool proveedor = look_.movimiento == Movimiento::Proveedor;
  const Row rows[] = {{labelCodigo, editCodigo, &botonProducto, true},
                      {labelGrupo, comboGrupo, nullptr, true},
                      {labelMarca, comboMarca, nullptr, ventas()},
                      {labelFabricante, comboFabricante, nullptr, ventas()},
                      {labelBodega, comboBodega, nullptr, true},
                      {labelTercero, editTercero, &botonTercero, true},
                      {labelVendedor, editVendedor, &botonVendedores, ventas()},
                      {labelFormaPago, comboFormaPago, nullptr, !proveedor},
                      {labelDesde, dateDesde, nullptr, true},
                      {labelHasta, dateHasta, nullptr, true},
                      {labelCostos, comboCostos, nullptr, ventas()}};
  labelTitulo.setBounds(8, 8, 600, 28);
  int top = 44;
  for (const Row& row : rows) {
    // The row's button may be null; the `if (w)` test skips it.
    for (ui::Widget* w : {static_cast<ui::Widget*>(&row.label), &row.control, static_cast<ui::Widget*>(row.boton)})
      if (w) w->setVisible(row.shown);
    if (!row.shown) continue;
    row.label.setBounds(8, top + 4, 130, 24);
    row.control.setBounds(140, top, 260, 28);
    if (row.boton) row.boton->setBounds(408, top, 230, 28);
    top += 36;
  }
  botonGenerar.setBounds(140, top + 8, 180, 32);
  botonSalir.setBounds(328, top + 8, 230, 32);
}

void ProductMovementScreen::tCargarTimer() {
  // Disabled first, so the tick runs only once per show.
  tCargar.setEnabled(false);
  auto& ctx = common::context(session());
  db::Lease c = ctx.company();
  inventory::kardex::fillGroups(*c, comboGrupo);
  inventory::kardex::fillWarehouses(*c, ctx, comboBodega);
  comboMarca.setItems(common::columnItems(c->query("SELECT Marca FROM productos GROUP BY Marca"), {kTodos}));
  comboFabricante.setItems(
      common::columnItems(c->query("SELECT Fabricante FROM productos GROUP BY Fabricante"), {kTodos}));
  comboFormaPago.setItems(kFormasPago);
  comboCostos.setItems(kCostos);
  for (ui::Combo* combo : {&comboMarca, &comboFabricante, &comboFormaPago, &comboCostos}) combo->setItemIndex(0);
  for (ui::Edit* box : {&editCodigo, &editTercero, &editVendedor}) box->setText(kTodos);
  // Both dates start at today, which gives a one-day period.
  dateDesde.setDate(common::today());
  dateHasta.setDate(common::today());
}

void ProductMovementScreen::botonProductoClick() {
  session().form<TConsultaProductosForm>().abrir(look_.opener, TConsultaProductosForm::Precio::Costo,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editCodigo.setText(plu);
                                                   editCodigo.focus();
                                                 });
}

void ProductMovementScreen::botonTerceroClick() {
  auto& consulta = session().form<TConsultaTercerosForm>();
  consulta.abrir(look_.opener, [this](const std::string& numero) {
    // An empty number leaves the box as it was.
    if (numero.empty()) return;
    editTercero.setText(numero);
    editTercero.focus();
  });
  consulta.setCaption("Consulta rápida de terceros");
}

void ProductMovementScreen::botonVendedoresClick() {
  // Keeps the seller lookup to sales, even when it is reached from outside the hidden button.
  if (!ventas()) return;
  auto& consulta = session().form<TConsultaUsuariosForm>();
  consulta.abrir([this](const std::string& numero) {
    if (numero.empty()) return;
    editVendedor.setText(numero);
    editVendedor.focus();
  });
  consulta.setCaption("Consulta rápida de vendedoress");
}

void ProductMovementScreen::botonGenerarClick() {
  auto desde = dateDesde.date();
  auto hasta = dateHasta.date();
  if (!desde || !hasta) return ui::error(*this, "Las fechas deben tener la forma dd/mm/aaaa.");
  MovementReportFilter filtro{.movimiento = look_.movimiento,
                              .codigo = boxValue(editCodigo),
                              .grupo = choice(comboGrupo, kTodos),
                              .bodega = choice(comboBodega, kTodas),
                              .tercero = boxValue(editTercero),
                              .desde = inventory::kardex::isoDate(*desde),
                              .hasta = inventory::kardex::isoDate(*hasta)};
  // Grupo and Bodega pass the lists' shown text to the template, while the filter gets choice()'s
  // value for them.
  printing::Variables variables = {{"Grupo", comboGrupo.text()}, {"Bodega", comboBodega.text()},
                                   {"Plu", variableOf(editCodigo)}, {"Tercero", variableOf(editTercero)},
                                   {"Desde", inventory::kardex::shownDate(*desde)},
                                   {"Hasta", inventory::kardex::shownDate(*hasta)}};
  if (look_.movimiento != Movimiento::Proveedor) {
    filtro.formaPago = choice(comboFormaPago, kTodas);
    variables.emplace_back("FormaPago", filtro.formaPago);
  }
  if (ventas()) {
    filtro.marca = choice(comboMarca, kTodos);
    filtro.fabricante = choice(comboFabricante, kTodos);
    filtro.vendedor = boxValue(editVendedor);
    // Costos is only a template variable; the filter never reads it.
    variables.insert(variables.end(), {{"Marca", comboMarca.text()}, {"Fabricante", comboFabricante.text()},
                                       {"Vendedor", variableOf(editVendedor)}, {"Costos", comboCostos.text()}});
  }
  std::vector<std::pair<std::string, report::Dataset>> rowSets;
  try {
    rowSets = movementReport(common::context(session()), filtro);
  } catch (const MovementReportError& e) {
    return ui::error(*this, e.what());
  }
  // rowSetNames always gives at least three names, so front() exists.
  if (rowSets.front().second.rows.empty()) return ui::error(*this, "No se encontró datos con esos filtros");
  printing::imprimirListado(*this, {.plantilla = look_.plantilla,
                                    .titulo = look_.plantilla,
                                    .variables = std::move(variables),
                                    .rowSets = std::move(rowSets)});
}

}  // namespace documents
