/*
 * Stock report screen. A timer that fires once after the form is shown fills the group, warehouse
 * and stock combos, each headed by an all-items entry. The generate button turns the selections
 * into a StockReportFilter, runs inventory::stockReport and prints the rows with the "Informe de
 * existencias" template. Index 0 of the group and warehouse combos means all, so the filter is
 * built from indexes as well as text. Product lookup fills the Plu box, and leaving drops the
 * session's "existencias" work table.
 */
#include "inventory/TInformeExistenciasForm.h"

#include <algorithm>

#include "common/choice_items.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/work_tables.h"
#include "inventory/kardex_filters.h"
#include "inventory/stock_report.h"
#include "masterdata/TConsultaProductosForm.h"
#include "printing/print_procedure.h"

namespace {

using inventory::StockReportFilter;
// Taken from StockReportFilter, so the screen and the filter use the same all-items words: kTodos
// for code and group, kTodas for warehouse.
constexpr const char* kTodos = StockReportFilter::kTodos;
constexpr const char* kTodas = StockReportFilter::kTodas;
const char* const kStockGeneral = "Stock general";
const std::vector<std::string> kExistencias = {"Todo", "Sólo con existencia", "Sólo sin existencia"};

}  // namespace

TInformeExistenciasForm::TInformeExistenciasForm(ui::Session& session) : ui::Form(session) {
  setCaption("Informe de existencias");
  layout();
  tCargar.onTimer([this] { tCargarTimer(); });
  inventory::kardex::wireCodeBox(*this, editCodigo);
  botonProducto.onClick([this] { botonProductoClick(); });
  botonGenerar.onClick([this] { botonGenerarClick(); });
  botonSalir.onClick([this] { salir(); });
  onKey(ui::Key::F2, [this] { botonProductoClick(); });
  onKey(ui::Key::Esc, [this] { salir(); });
  onShow([this] {
    common::fillBelowTopBar(*this);
    tCargar.setEnabled(true);
  });
}

void TInformeExistenciasForm::layout() {
  labelCodigo.setBounds(8, 12, 90, 24);
  editCodigo.setBounds(100, 8, 160, 28);
  botonProducto.setBounds(268, 8, 200, 28);
  labelGrupo.setBounds(8, 48, 90, 24);
  comboGrupo.setBounds(100, 44, 368, 28);
  labelBodega.setBounds(8, 84, 90, 24);
  comboBodega.setBounds(100, 80, 368, 28);
  labelStock.setBounds(8, 120, 90, 24);
  comboStock.setBounds(100, 116, 368, 28);
  botonGenerar.setBounds(100, 160, 180, 32);
  botonSalir.setBounds(288, 160, 180, 32);
}

void TInformeExistenciasForm::tCargarTimer() {
  tCargar.setEnabled(false);
  auto& ctx = common::context(session());
  // The code box starts at kTodos, meaning every product.
  editCodigo.setText(kTodos);
  db::Lease c = ctx.company();
  // GROUP BY gives each group once, and kTodos is passed as the leading item.
  comboGrupo.setItems(common::columnItems(c->query("SELECT Grupo FROM productos GROUP BY Grupo"),
                                          {kTodos}, common::Blanks::Skip));
  std::vector<std::string> bodegas = inventory::reportWarehouses(ctx);
  // kTodas goes first so index 0 means all warehouses.
  bodegas.insert(bodegas.begin(), kTodas);
  comboBodega.setItems(std::move(bodegas));
  comboStock.setItems(kExistencias);
  comboGrupo.setItemIndex(0);
  comboBodega.setItemIndex(0);
  comboStock.setItemIndex(0);
}

void TInformeExistenciasForm::botonProductoClick() {
  session().form<TConsultaProductosForm>().abrir("InformeExistencias", TConsultaProductosForm::Precio::Costo,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editCodigo.setText(plu);
                                                   editCodigo.focus();
                                                 });
}

void TInformeExistenciasForm::botonGenerarClick() {
  StockReportFilter filtro;
  // An empty code box counts as every product.
  filtro.plu = editCodigo.text().empty() ? kTodos : editCodigo.text();
  // Index 0, or -1 when nothing is selected, means all groups; the same rule holds for warehouses
  // below.
  filtro.grupo = comboGrupo.itemIndex() <= 0 ? kTodos : comboGrupo.text();
  filtro.bodega = comboBodega.itemIndex() <= 0 ? kTodas : comboBodega.text();
  filtro.existencia = static_cast<inventory::Existencia>(std::max(0, comboStock.itemIndex()));
  report::Dataset filas;
  try {
    filas = inventory::stockReport(common::context(session()), filtro);
  } catch (const inventory::StockReportError& e) {
    return ui::error(*this, e.what());
  }
  if (filas.rows.empty()) return ui::error(*this, "No se encontró datos con esos filtros");
  // With all warehouses the Stock variable reads "Stock general"; otherwise it carries the
  // warehouse name.
  const bool general = filtro.bodega == kTodas;
  printing::imprimirListado(*this, {.plantilla = "Informe de existencias",
                                    .titulo = "Informe de existencias",
                                    .variables = {{"Grupo", comboGrupo.text()},
                                                  {"Bodega", comboBodega.text()},
                                                  {"Stock", general ? std::string(kStockGeneral) : filtro.bodega},
                                                  {"Plu", filtro.plu}},
                                    .rowSets = {{"ConsultaExistencias", std::move(filas)}}});
}

void TInformeExistenciasForm::salir() {
  auto& ctx = common::context(session());
  // IF EXISTS lets leaving go on when this session never made the work table.
  ctx.company()->query("DROP TABLE IF EXISTS " + common::workTable(ctx, "existencias").quoted()).execute();
  close();
}

namespace inventory {
void abrirInformeExistencias(ui::Session& session) { session.form<TInformeExistenciasForm>().show(); }
}  // namespace inventory
