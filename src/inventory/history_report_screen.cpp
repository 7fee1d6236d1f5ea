/*
 * The base screen of the kardex-based reports. On show, tCargar fills the group and warehouse
 * lists and the dates. Consultar checks the dates, builds a kardex Build from the filters and
 * hands it to KardexProgress, which runs one step per tPaso tick. When the last step is done, the
 * subclass's imprimir prints with the collected variables, and the work tables are dropped
 * afterwards. Cancel and close both stop the run and restore the buttons.
 */
#include "inventory/history_report_screen.h"

#include <utility>

#include "common/date_text.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "inventory/kardex_filters.h"
#include "masterdata/TConsultaProductosForm.h"

namespace inventory {

// labelModo, comboModo and bConsultar are declared before look_, so they are initialized from the
// parameter before it is moved into look_.
HistoryReportScreen::HistoryReportScreen(ui::Session& session, HistoryReportLook look)
    : ui::Form(session),
      labelModo(*this, look.labelModo, look.textoModo),
      comboModo(*this, look.comboModo),
      bConsultar(*this, "bConsultar", look.consultar),
      look_(std::move(look)) {
  setCaption(look_.caption);
  layout();
  comboModo.setItems(look_.modos);
  // The first mode listed is the one chosen.
  comboModo.setItemIndex(0);
  kardex::wireCodeBox(*this, editCodigo);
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
  onClose([this] {
    progreso_.cancel();
    enableWhileRunning(false);
  });
  onShow([this] {
    common::fillBelowTopBar(*this);
    tCargar.setEnabled(true);
  });
  // This hides the cancel button until a run starts.
  enableWhileRunning(false);
}

void HistoryReportScreen::layout() {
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
  bConsultar.setBounds(8, 84, 180, 30);
  bCancelar.setBounds(196, 84, 160, 30);
  bSalir.setBounds(364, 84, 220, 30);
  labelProgreso.setBounds(8, 124, 900, 48);
}

void HistoryReportScreen::tCargarTimer() {
  tCargar.setEnabled(false);
  auto& ctx = common::context(session());
  db::Lease c = ctx.company();
  kardex::fillGroups(*c, comboGrupo);
  kardex::fillWarehouses(*c, ctx, comboBodega);
  // An empty desde in the look means the period starts today; dateHasta always starts today.
  if (look_.desde.empty())
    dateDesde.setDate(common::today());
  else
    dateDesde.setText(look_.desde);
  dateHasta.setDate(common::today());
}

void HistoryReportScreen::bProductoClick() {
  session().form<TConsultaProductosForm>().abrir(look_.consulta, TConsultaProductosForm::Precio::Costo,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editCodigo.setText(plu);
                                                   editCodigo.focus();
                                                 });
}

void HistoryReportScreen::bConsultarClick() {
  // Clicks are ignored while a run is in progress or while the subclass rejects the chosen mode.
  if (progreso_.running() || !consultable()) return;
  auto desde = dateDesde.date();
  auto hasta = dateHasta.date();
  // Both boxes must parse as dates before anything is built.
  if (!desde || !hasta) return ui::error(*this, "Las fechas deben tener la forma dd/mm/aaaa.");
  auto& ctx = common::context(session());
  kardex::Filters filters{.producto = {editCodigo.text(), comboGrupo.text()},
                          .bodega = comboBodega.text(),
                          .desde = kardex::isoDate(*desde),
                          .hasta = kardex::isoDate(*hasta),
                          .saldos = saldos()};
  // The Build is placed on the heap because its steps capture its address; the unique_ptr keeps
  // that address when it is handed to the progress.
  auto build = std::make_unique<kardex::Build>(kardex::tablesOf(ctx), std::move(filters), kardex::bindingOf(ctx));
  enableWhileRunning(true);
  // When the code box means all products, the print variable Plu is "%%" instead of the typed
  // text.
  const std::string codigo = kardex::isAll(editCodigo.text()) ? "%%" : editCodigo.text();
  printing::Variables variables = {{"Grupo", comboGrupo.text()}, {"Bodega", comboBodega.text()}, {"Plu", codigo}};
  agregarVariables(variables, *desde, *hasta);
  // The variables are captured by value, because the callback runs on a later tick, after this
  // function has returned.
  progreso_.start(std::move(build), [this, variables](kardex::Build& b, db::Connection& c) {
    enableWhileRunning(false);
    imprimir(b, c, variables);
  });
}

// While running, only the cancel button is shown and Consultar is disabled; passing false reverses
// both.
void HistoryReportScreen::enableWhileRunning(bool running) {
  bConsultar.setEnabled(!running);
  bCancelar.setVisible(running);
}

}  // namespace inventory
