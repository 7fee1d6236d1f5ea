// The voucher editor's open items: computing them, their distribution and the crossing.
#include "common/amount_box.h"
#include "common/grid_table.h"
#include "common/session_context.h"
#include "documents/payment_split.h"
#include "treasury/TFormularioComprobantesForm.h"
#include "treasury/voucher_crossing.h"

// The editor's open-items tab. calcularCartera rebuilds the session's work table for the header's
// third party. Distribution (oldest first) and choosing items one by one set EstePago in that
// table. botonCruzarClick then hands the chosen items to crossVoucher. After each change the grid
// is refilled from the table, filtered to the header's third party. Distribution, choice and
// crossing all return early when there is no header or the voucher is already crossed.
void TFormularioComprobantesForm::calcularCartera() {
  auto& ctx = common::context(session());
  std::size_t filas = treasury::offerOpenItems(ctx, ref_, encabezado_->text("Tercero"));
  mostrarCartera();
  // The tab changes only when items were offered.
  if (filas > 0) pcCartera.setActive(tsPendiente);
}

void TFormularioComprobantesForm::mostrarCartera() {
  auto& ctx = common::context(session());
  db::Lease c = ctx.company();
  // The table may hold rows of another third party, so the grid is filtered to the header's third
  // party.
  db::Table filas = c->query("SELECT * FROM " + treasury::openItemsTable(ctx).quoted() +
                             " WHERE Tercero = :Tercero ORDER BY FechaDocumento, Id")
                        .bind("Tercero", encabezado_->text("Tercero"))
                        .table();
  gPendiente.setSource(common::gridTable(filas), ui::Keep::Position);
}

void TFormularioComprobantesForm::botonRepartoClick() {
  if (!encabezado_ || cruzado_) return;
  if (gPendiente.rowCount() == 0) return ui::error(*this, "No hay documentos de cartera pendientes");
  double valor = encabezado_->number("Total");
  // A total below 1 counts as not typed.
  if (valor < 1) return ui::error(*this, "Digite el valor del comprobante");
  auto& ctx = common::context(session());
  // Distribution only writes the work table; nothing is posted until the crossing.
  treasury::distribute(*ctx.company(), treasury::openItemsTable(ctx), valor);
  mostrarCartera();
  ui::message(*this, "EXITO: El valor del comprobante se repartió entre la cartera pendiente exitosamente. Ahora "
                     "puede descargar la cartera");
}

void TFormularioComprobantesForm::botonEscogerClick() {
  if (!encabezado_ || cruzado_) return;
  if (gPendiente.rowCount() == 0) return ui::error(*this, "No hay documentos de cartera pendientes para escoger");
  ui::message(*this, "INFORMACIÓN: Dé doble click en cada documento que desee pagar. Verifique que el campo \"Este "
                     "abono\" quede con la totalidad del saldo pendiente");
}

void TFormularioComprobantesForm::gPendienteDoubleClick() {
  if (!encabezado_ || cruzado_ || gPendiente.row() < 0) return;
  auto r = treasury::choose(common::context(session()), ref_, apertura_.modo,
                            std::get<std::int64_t>(gPendiente.value("Id")), std::nullopt);
  if (!r.outcome) ui::error(*this, r.outcome.message);
  // Refreshed after a refusal too, so the grid shows the stored values again instead of what was
  // typed.
  seguirReparto();
}

bool TFormularioComprobantesForm::gPendienteCellEdit(const ui::CellEdit& edit) {
  if (!encabezado_ || cruzado_ || edit.field != "EstePago") return false;
  // Negative amounts are refused here, before choose is reached.
  auto valor = payments::typedAmount(edit.text, payments::Sign::NotNegative);
  if (!valor.refusal.empty()) {
    ui::error(*this, valor.refusal);
    return false;
  }
  auto r = treasury::choose(common::context(session()), ref_, apertura_.modo,
                            std::stoll(gPendiente.textAt(edit.row, "Id")), valor.value);
  if (!r.outcome) ui::error(*this, r.outcome.message);
  seguirReparto();
  // False when choose refused the value.
  return static_cast<bool>(r.outcome);
}

// The grid and, in "Creando", the value that follows the distribution.
void TFormularioComprobantesForm::seguirReparto() {
  leerEncabezado();
  // In "Creando" choose may have changed Total, so the amount box is rewritten from the re-read
  // header.
  if (encabezado_) editValor.setText(common::amountText(encabezado_->number("Total")));
  mostrarCartera();
}

void TFormularioComprobantesForm::botonCruzarClick() {
  if (!encabezado_ || cruzado_) return;
  if (gPendiente.rowCount() == 0) return ui::error(*this, "No hay documentos de cartera para cruzar");
  documents::Outcome r = treasury::crossVoucher(common::context(session()), ref_, apertura_.modo);
  // Re-read before a refusal is shown too, so the editor matches what is stored.
  leerEncabezado();
  if (!r) return ui::error(*this, r.message);
  mostrarEncabezado();
  mostrarCruces();
  ui::message(*this, "EXITO: Cartera cruzada y descargada exitosamente");
}
