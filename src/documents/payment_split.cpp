/*
 * Does the payment arithmetic in whole cents: amounts are rounded with llround(value * 100) before
 * they are compared or subtracted, so float residue such as 0.1 + 0.2 creates no change or
 * shortfall. recompute derives change and shortfall; exceedsCredit compares the credit-bearing
 * part (credito + cheque + consignacion) before and after; registerIn applies that difference to
 * the third party's CupoDisponible under a row lock.
 */
#include "documents/payment_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "documents/document_transaction.h"
#include "documents/pricing.h"
#include "masterdata/components_scales.h"
#include "ui/cell.h"

namespace payments {

namespace {
std::int64_t cents(double value) { return std::llround(value * 100); }
}  // namespace

TypedAmount typedAmount(std::string_view text, Sign sign) {
  auto typed = masterdata::typedNumber(
      text, sign == Sign::Positive ? masterdata::Sign::Positive : masterdata::Sign::NotNegative);
  if (!typed.refusal.empty()) return {0, typed.refusal};
  if (typed.value > documents::rulesOptions().maxAmount)
    return {0, "El valor \"" + std::string(text) + "\" es demasiado grande."};
  return {typed.value, {}};
}

bool Amounts::empty() const {
  for (double v : {efectivo, credito, cheque, tarjeta, consignacion, bono})
    if (cents(v) != 0) return false;
  return true;
}

Split recompute(const Amounts& amounts, double total, Kind kind) {
  // Example: total 100 and amounts 80 give s = -20, so faltante 20; a Documento stores cambio 0
  // and settles, a Comprobante stores cambio -20 and does not. Amounts 120 give cambio 20.
  double s = static_cast<double>(cents(amounts.sum()) - cents(total)) / 100;
  Split split;
  split.faltante = s < 0 ? -s : 0;
  split.cambio = kind == Kind::Documento ? std::max(s, 0.0) : s;
  split.settles = kind == Kind::Documento || s >= 0;
  return split;
}

std::string shortfallMessage(double faltante) {
  return "La suma de los valores ingresados no cubren el total a pagar. Si está intentando hacer un pago con "
         "múltiples formas de pago, seleccione otra forma de pago y digite el valor correspondiente. Faltan $" +
         documents::boxNumber(faltante);
}

std::string creditMessage(double cupoDisponible) {
  return "El cupo de crédito disponible de " + ui::formatCell(cupoDisponible, "$#,##0.00") +
         " no alcanza para cubrir el valor ingresado";
}

bool hasThirdParty(const std::string& tercero) { return !tercero.empty() && tercero != "*"; }

std::optional<double> availableCredit(db::Connection& connection, const std::string& tercero) {
  if (!hasThirdParty(tercero)) return std::nullopt;
  auto row = connection.query("SELECT CupoDisponible FROM terceros WHERE NumeroIdentificacion = :Tercero")
                 .bind("Tercero", tercero)
                 .optional();
  if (!row) return std::nullopt;
  return row->number("CupoDisponible");
}

bool exceedsCredit(const Amounts& before, const Amounts& after, double cupoDisponible) {
  std::int64_t more = cents(after.onCredit()) - cents(before.onCredit());
  // Example: before 50 on credit, after 200, more is 150; with cupo 100 it exceeds. Lowering what
  // is on credit never exceeds.
  return more > 0 && more > cents(cupoDisponible);
}

Registration registerIn(db::Transaction& tx, const std::string& tercero, const Amounts& before, Amounts typed,
                        double total, Kind kind) {
  // An all-empty split becomes cash for the whole total, so it settles with no change.
  if (typed.empty()) typed.efectivo = total;
  Registration r{.amounts = typed, .split = recompute(typed, total, kind)};
  // Credit is left untouched when the split does not settle, when there is no third party, or when
  // the terceros row is missing.
  if (!r.split.settles || !hasThirdParty(tercero)) return r;
  // Locked so that two sessions selling to the same customer check and lower it in turn.
  auto row = tx.query("SELECT CupoDisponible FROM terceros WHERE NumeroIdentificacion = :Tercero FOR UPDATE")
                 .bind("Tercero", tercero)
                 .optional();
  if (!row) return r;
  double cupo = row->number("CupoDisponible");
  if (exceedsCredit(before, typed, cupo)) {
    r.refusal = creditMessage(cupo);
    return r;
  }
  double change = static_cast<double>(cents(typed.onCredit()) - cents(before.onCredit())) / 100;
  // The change can be negative, which gives credit back; the relative update keeps concurrent
  // changes.
  if (change != 0)
    tx.query("UPDATE terceros SET CupoDisponible = CupoDisponible - :Cambio WHERE NumeroIdentificacion = :Tercero")
        .bind("Cambio", change)
        .bind("Tercero", tercero)
        .execute();
  return r;
}

}  // namespace payments
