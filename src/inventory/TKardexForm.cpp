#include "inventory/TKardexForm.h"

#include "common/date_text.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "inventory/kardex_filters.h"
#include "masterdata/TConsultaProductosForm.h"
#include "printing/print_procedure.h"

namespace {
constexpr const char* kPorProducto = "Por producto";
constexpr const char* kPorTransaccion = "Por transacción y producto";
}  // namespace

TKardexForm::TKardexForm(ui::Session& session) : ui::Form(session) {
  setCaption("Kárdex de productos");
  layout();
  comboSaldos.setItems({kPorProducto, kPorTransaccion});
  comboSaldos.setItemIndex(0);
  inventory::kardex::wireCodeBox(*this, editCodigo);
  tCargar.onTimer([this] { tCargarTimer(); });
  tPaso.onTimer([this] { progreso_.tick(); });
  bProducto.onClick([this] { bProductoClick(); });
  onKey(ui::Key::F3, [this] { bProductoClick(); });
  comboSaldos.onChange([this] { comboSaldosChange(); });
  bConsultar.onClick([this] { bConsultarClick(); });
  bCancelar.onClick([this] {
    progreso_.cancel();
    enableWhileRunning(false);
  });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  // However the screen is left, a run in progress stops and its tables go.
  onClose([this] {
    progreso_.cancel();
    enableWhileRunning(false);
  });
  onShow([this] {
    common::fillBelowTopBar(*this);
    tCargar.setEnabled(true);
  });
  enableWhileRunning(false);
}

void TKardexForm::layout() {
  labelCodigo.setBounds(8, 12, 60, 24);
  editCodigo.setBounds(70, 8, 140, 28);
  bProducto.setBounds(214, 8, 32, 28);
  labelGrupo.setBounds(256, 12, 50, 24);
  comboGrupo.setBounds(308, 8, 200, 28);
  labelBodega.setBounds(516, 12, 56, 24);
  comboBodega.setBounds(574, 8, 180, 28);
  labelDesde.setBounds(8, 48, 60, 24);
  dateDesde.setBounds(70, 44, 140, 28);
  labelHasta.setBounds(256, 48, 50, 24);
  dateHasta.setBounds(308, 44, 140, 28);
  labelSaldos.setBounds(516, 48, 56, 24);
  comboSaldos.setBounds(574, 44, 220, 28);
  bConsultar.setBounds(8, 84, 180, 30);
  bCancelar.setBounds(196, 84, 160, 30);
  bSalir.setBounds(364, 84, 220, 30);
  labelProgreso.setBounds(8, 124, 900, 48);
}

void TKardexForm::tCargarTimer() {
  tCargar.setEnabled(false);
  auto& ctx = common::context(session());
  db::Lease c = ctx.company();
  inventory::kardex::fillGroups(*c, comboGrupo);
  inventory::kardex::fillWarehouses(*c, ctx, comboBodega);
  dateDesde.setDate(common::today());
  dateHasta.setDate(common::today());
}

void TKardexForm::bProductoClick() {
  session().form<TConsultaProductosForm>().abrir("Kardex", TConsultaProductosForm::Precio::Costo,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editCodigo.setText(plu);
                                                   editCodigo.focus();
                                                 });
}

void TKardexForm::comboSaldosChange() {
  if (comboSaldos.text() == kPorTransaccion)
    ui::info(*this, "Al seleccionar saldos por cada transacción, la consulta del kárdex será mucho más demorada");
}

void TKardexForm::bConsultarClick() {
  if (progreso_.running()) return;
  auto desde = dateDesde.date();
  auto hasta = dateHasta.date();
  if (!desde || !hasta) return ui::error(*this, "Las fechas deben tener la forma dd/mm/aaaa.");
  auto& ctx = common::context(session());
  inventory::kardex::Filters filters{
      .producto = {editCodigo.text(), comboGrupo.text()},
      .bodega = comboBodega.text(),
      .desde = inventory::kardex::isoDate(*desde),
      .hasta = inventory::kardex::isoDate(*hasta),
      .saldos = comboSaldos.text() == kPorTransaccion ? inventory::kardex::Saldos::PorTransaccion
                                                      : inventory::kardex::Saldos::PorProducto};
  auto build = std::make_unique<inventory::kardex::Build>(inventory::kardex::tablesOf(ctx), std::move(filters),
                                                          inventory::kardex::bindingOf(ctx));
  enableWhileRunning(true);
  const std::string codigo = inventory::kardex::isAll(editCodigo.text()) ? "%%" : editCodigo.text();
  printing::Variables variables = {{"Grupo", comboGrupo.text()},
      {"Bodega", comboBodega.text()},
      {"Plu", codigo},
      {"Saldos", comboSaldos.text()}};
  progreso_.start(std::move(build), [this, variables](inventory::kardex::Build& b, db::Connection& c) {
    imprimir(b, c, variables);
  });
}

void TKardexForm::imprimir(inventory::kardex::Build& build, db::Connection& c,
                           const printing::Variables& variables) {
  enableWhileRunning(false);
  const std::size_t filas = build.count(c);
  if (filas == 0) return ui::error(*this, "No se encontró datos con esos filtros");
  // Refused before the rows are read: the print would refuse them after.
  const std::size_t maximo = common::context(session()).site->print.budget.rowsPerDataset;
  if (filas > maximo)
    return ui::error(*this, "El kárdex tiene " + std::to_string(filas) + " movimientos y se imprimen hasta " +
                                std::to_string(maximo) + ". Elija un producto, un grupo, una bodega o un periodo "
                                "más corto.");
  printing::imprimirListado(*this, {.plantilla = "Kardex",
                                    .titulo = "Kárdex de inventario",
                                    .variables = variables,
                                    .rowSets = {{"stock", build.rows(c)}}});
}

void TKardexForm::enableWhileRunning(bool running) {
  bConsultar.setEnabled(!running);
  bCancelar.setVisible(running);
}
