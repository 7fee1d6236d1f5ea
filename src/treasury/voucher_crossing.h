// treasury/voucher_crossing.h — a voucher applied to its third party's open items: the items
// offered (receivables for "CI", payables for "CE") in the session's own work table, their
// distribution (EstePago), and the crossing that settles them.
//
//   auto tabla = treasury::openItemsTable(ctx);
//   treasury::offerOpenItems(ctx, ref, "900123");
//   treasury::distribute(*c, tabla, 150);           // oldest first
//   auto r = treasury::crossVoucher(ctx, ref, documents::Modo::Editando);
//   if (!r) ui::error(*this, r.message);
#pragma once
#include <optional>
#include <string>

#include "common/session_context.h"
#include "db/identifier.h"
#include "documents/lifecycle.h"
#include "documents/outcome.h"
#include "treasury/open_items.h"
#include "treasury/voucher_types.h"

namespace treasury {

Side sideOf(const VoucherRef& ref);

// The editor's open items of this session, a table no other screen builds.
db::Identifier openItemsTable(const common::SessionContext& ctx);

// Rebuilds the table with the third party's open items; the row count. Nothing for "" or "*".
std::size_t offerOpenItems(const common::SessionContext& ctx, const VoucherRef& ref, const std::string& tercero);

// Spreads `valor` over the items from the oldest: each takes the smaller of its balance and
// what is left.
void distribute(db::Connection& c, const db::Identifier& tabla, double valor);

// Sets one item's EstePago. Refused (nothing written) when it is negative or above the item's
// balance, or, outside "Creando", when the items together would pass the voucher's value. In
// "Creando" the voucher's value follows their sum; the new sum is returned.
struct Choice {
  documents::Outcome outcome;
  double suma = 0;
};
Choice choose(const common::SessionContext& ctx, const VoucherRef& ref, documents::Modo modo, std::int64_t itemId,
              std::optional<double> estePago);

// Writes a crossing row for each item with EstePago > 0 and marks the voucher crossed, in one
// transaction that first locks the third party. Refused, with nothing written, when nothing
// is to be paid, when the sum passes the voucher's value outside "Creando", or when a
// document's balance is now below what is paid on it (another session paid it meanwhile).
documents::Outcome crossVoucher(const common::SessionContext& ctx, const VoucherRef& ref, documents::Modo modo);

}  // namespace treasury
