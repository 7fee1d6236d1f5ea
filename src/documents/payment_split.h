// documents/payment_split.h — how a header's total is split over the payment forms: the
// change and the shortfall, the third party's available credit, and the registration's part
// that any header (documents, cash vouchers) shares.
//
//   payments::Split s = payments::recompute(amounts, total, payments::Kind::Documento);
//   if (s.faltante > 0) ui::error(*this, payments::shortfallMessage(s.faltante));
//
// Available credit follows what each header holds on credit, cheque and deposit: a
// registration lowers it only by the change against what the header held before, with a
// relative update, so registering again or from two sessions loses nothing.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "db/transaction.h"

namespace payments {

// A typed amount as the boxes write it ("1.500,50", "2"), empty reading 0; refused (the text
// shown after "ERROR: ") when it is no number, negative, 0 where positive is asked, or above
// documents::rulesOptions().maxAmount.
struct TypedAmount {
  double value = 0;
  std::string refusal;
};
enum class Sign { Positive, NotNegative };
TypedAmount typedAmount(std::string_view text, Sign sign);

// The six payment forms of a header; an empty box is 0.
struct Amounts {
  double efectivo = 0, credito = 0, cheque = 0, tarjeta = 0, consignacion = 0, bono = 0;
  double sum() const { return efectivo + credito + cheque + tarjeta + consignacion + bono; }
  // What counts against the third party's available credit.
  double onCredit() const { return credito + cheque + consignacion; }
  bool empty() const;
};

// Documents never keep a negative change; vouchers keep it negative while short.
enum class Kind { Documento, Comprobante };

struct Split {
  double cambio = 0;    // the Cambio to store
  double faltante = 0;  // above 0 when the amounts do not cover the total
  // The registration goes through (empty forms become 0, credit follows) even when short for
  // documents, only when covered for vouchers.
  bool settles = true;
};
Split recompute(const Amounts& amounts, double total, Kind kind);

// The refusal of a shortfall (without "ERROR: "), ending "Faltan $" and the amount under the
// mask "##.##,##": thousands grouped, decimals only when there are any ("20.000", "1.234,5").
std::string shortfallMessage(double faltante);
// The refusal of credit above the limit (without "ERROR: "), the limit as "$#,##0.00".
std::string creditMessage(double cupoDisponible);

// A header of "*" or no third party has nobody to give credit to.
bool hasThirdParty(const std::string& tercero);

// The third party's CupoDisponible as stored now; nullopt without such a row.
std::optional<double> availableCredit(db::Connection& connection, const std::string& tercero);

// Whether moving from `before` (what the header holds) to `after` needs more credit than
// `cupoDisponible` leaves.
bool exceedsCredit(const Amounts& before, const Amounts& after, double cupoDisponible);

// The part of a registration that does not depend on the header's table, inside the
// caller's transaction and after it locked its header: an all-empty split becomes cash,
// then the recompute; when it settles, the third party's CupoDisponible goes down by the
// change of onCredit() from `before`. Refused (a message, nothing written) when that change
// exceeds the credit available now. The caller stores `amounts` and `split.cambio` when it
// settles, only the change otherwise.
struct Registration {
  Amounts amounts;
  Split split;
  std::optional<std::string> refusal;
};
Registration registerIn(db::Transaction& tx, const std::string& tercero, const Amounts& before, Amounts typed,
                        double total, Kind kind);

}  // namespace payments
