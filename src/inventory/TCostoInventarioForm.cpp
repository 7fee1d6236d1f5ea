#include "inventory/TCostoInventarioForm.h"

#include "common/date_text.h"
#include "common/pending_option.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "inventory/cost_report.h"
#include "inventory/kardex_filters.h"
#include "masterdata/TConsultaProductosForm.h"
#include "printing/print_procedure.h"

namespace {
constexpr const char* kEnPantalla = "Informe en pantalla";
constexpr const char* kExcel = "Microsoft Excel";
}  // namespace

TCostoInventarioForm::TCostoInventarioForm(ui::Session& session) : ui::Form(session) {
  setCaption("Informe costo de inventario");
  layout();
  comboPresentacion.setItems({kEnPantalla, kExcel});
  comboPresentacion.setItemIndex(0);
  inventory::kardex::wireCodeBox(*this, editCodigo);
  tCargar.onTimer([this] { tCargarTimer(); });
  tPaso.onTimer([this] { progreso_.tick(); });
  bProducto.onClick([this] { bProductoClick(); });
  onKey(ui::Key::F3, [this] { bProductoClick(); });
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

void TCostoInventarioForm::layout() {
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
  labelPresentacion.setBounds(476, 48, 96, 24);
  comboPresentacion.setBounds(574, 44, 200, 28);
  bConsultar.setBounds(8, 84, 180, 30);
  bCancelar.setBounds(196, 84, 160, 30);
  bSalir.setBounds(364, 84, 220, 30);
  labelProgreso.setBounds(8, 124, 900, 48);
}

void TCostoInventarioForm::tCargarTimer() {
  tCargar.setEnabled(false);
  auto& ctx = common::context(session());
  db::Lease c = ctx.company();
  inventory::kardex::fillGroups(*c, comboGrupo);
  inventory::kardex::fillWarehouses(*c, ctx, comboBodega);
  dateDesde.setText("01/01/2000");
  dateHasta.setDate(common::today());
}

void TCostoInventarioForm::bProductoClick() {
  session().form<TConsultaProductosForm>().abrir("CostoInventario", TConsultaProductosForm::Precio::Costo,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editCodigo.setText(plu);
                                                   editCodigo.focus();
                                                 });
}

void TCostoInventarioForm::bConsultarClick() {
  if (progreso_.running()) return;
  if (comboPresentacion.text() == kExcel) return common::pendingOption(*this);
  auto desde = dateDesde.date();
  auto hasta = dateHasta.date();
  if (!desde || !hasta) return ui::error(*this, "Las fechas deben tener la forma dd/mm/aaaa.");
  auto& ctx = common::context(session());
  inventory::kardex::Filters filters{.producto = {editCodigo.text(), comboGrupo.text()},
                                     .bodega = comboBodega.text(),
                                     .desde = inventory::kardex::isoDate(*desde),
                                     .hasta = inventory::kardex::isoDate(*hasta)};
  auto build = std::make_unique<inventory::kardex::Build>(inventory::kardex::tablesOf(ctx), std::move(filters),
                                                          inventory::kardex::bindingOf(ctx));
  enableWhileRunning(true);
  const std::string codigo = inventory::kardex::isAll(editCodigo.text()) ? "%%" : editCodigo.text();
  printing::Variables variables = {{"Grupo", comboGrupo.text()},
      {"Bodega", comboBodega.text()},
      {"Plu", codigo},
      {"FechaInicial", inventory::kardex::shownDate(*desde)},
      {"FechaFinal", inventory::kardex::shownDate(*hasta)}};
  progreso_.start(std::move(build), [this, variables](inventory::kardex::Build& b, db::Connection& c) {
    imprimir(b, c, variables);
  });
}

void TCostoInventarioForm::imprimir(inventory::kardex::Build& build, db::Connection& c,
                           const printing::Variables& variables) {
  enableWhileRunning(false);
  if (build.count(c) == 0) return ui::error(*this, "No se encontró datos con esos filtros");
  printing::imprimirListado(*this, {.plantilla = "Informe de costo de inventario",
                                    .titulo = "Informe de costo de inventario",
                                    .variables = variables,
                                    .rowSets = {{"costo", inventory::costRows(c, build.tables())}}});
}

void TCostoInventarioForm::enableWhileRunning(bool running) {
  bConsultar.setEnabled(!running);
  bCancelar.setVisible(running);
}
