/*
 * Runs the report of exhausted or near-minimum products. abrir sets the mode and its title.
 * Showing the form stretches it below the top bar and starts a one-shot timer that fills the group
 * and warehouse combos from the company database. The generate button builds the filter from the
 * combos, runs the report and prints it with the mode's template, then drops the report's table.
 */
#include "documents/TProductosAgotadosForm.h"

#include "common/screen_area.h"
#include "common/session_context.h"
#include "inventory/kardex_filters.h"
#include "inventory/stock_report.h"
#include "printing/print_procedure.h"

namespace {

using documents::Agotamiento;

// Only Agotados gets the first title; any other mode gets the near-exhaustion title, and plantilla
// below follows the same rule.
const char* titulo(Agotamiento modo) {
  return modo == Agotamiento::Agotados ? "Productos agotados" : "Productos por agotarse";
}

const char* plantilla(Agotamiento modo) {
  return modo == Agotamiento::Agotados ? "Informe de productos agotados" : "Informe de productos proximos a agotarse";
}

}  // namespace

TProductosAgotadosForm::TProductosAgotadosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Productos agotados");
  layout();
  tCargar.onTimer([this] { tCargarTimer(); });
  botonGenerar.onClick([this] { botonGenerarClick(); });
  botonSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onShow([this] {
    common::fillBelowTopBar(*this);
    // The combos are filled from the timer after the form is on screen, not while it is being
    // shown.
    tCargar.setEnabled(true);
  });
}

void TProductosAgotadosForm::abrir(Agotamiento modo) {
  modo_ = modo;
  labelTitulo.setCaption(titulo(modo));
  show();
}

void TProductosAgotadosForm::layout() {
  labelTitulo.setBounds(8, 8, 468, 28);
  labelGrupo.setBounds(8, 48, 90, 24);
  comboGrupo.setBounds(100, 44, 368, 28);
  labelBodega.setBounds(8, 84, 90, 24);
  comboBodega.setBounds(100, 80, 368, 28);
  botonGenerar.setBounds(100, 124, 180, 32);
  botonSalir.setBounds(288, 124, 180, 32);
}

void TProductosAgotadosForm::tCargarTimer() {
  // The timer is stopped first, so each showing fills the combos once.
  tCargar.setEnabled(false);
  auto& ctx = common::context(session());
  db::Lease c = ctx.company();
  inventory::kardex::fillGroups(*c, comboGrupo);
  inventory::kardex::fillWarehouses(*c, ctx, comboBodega);
}

void TProductosAgotadosForm::botonGenerarClick() {
  auto& ctx = common::context(session());
  // An index of 0 or below, meaning the first entry or nothing chosen, sends the word for all
  // groups or all warehouses instead of the combo's text.
  documents::OutOfStockFilter filtro{.modo = modo_,
                                     .grupo = comboGrupo.itemIndex() <= 0 ? "Todos" : comboGrupo.text(),
                                     .bodega = comboBodega.itemIndex() <= 0 ? "Todas" : comboBodega.text()};
  report::Dataset filas;
  try {
    filas = documents::outOfStockReport(ctx, filtro);
  } catch (const inventory::StockReportError& e) {
    return ui::error(*this, e.what());
  }
  if (filas.rows.empty()) {
    // An empty result still drops the report's table, just as printing does below.
    documents::dropOutOfStockTable(ctx);
    return ui::message(*this, "No hay datos para mostrar");
  }
  printing::imprimirListado(*this, {.plantilla = plantilla(modo_),
                                    .titulo = titulo(modo_),
                                    .variables = {{"Bodega", comboBodega.text()}},
                                    .rowSets = {{"Consulta", std::move(filas)}}});
  documents::dropOutOfStockTable(ctx);
}

namespace documents {
// Each menu entry sets the mode on the session's form of this type and shows it.
void abrirProductosAgotados(ui::Session& session, Agotamiento modo) { session.form<TProductosAgotadosForm>().abrir(modo); }
}  // namespace documents
