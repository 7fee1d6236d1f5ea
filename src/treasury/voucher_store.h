// treasury/voucher_store.h — a cash voucher's header and its crossing rows as the editor and
// the list change them: a number claimed at opening, each change with its audit row, the
// state carried to the crossing rows, leaving and deleting. Every change of what the third
// party owes (value, concept, state, third party) ends with its available credit refreshed in
// the same transaction.
//
//   treasury::VoucherRef v = treasury::createVoucher(ctx, "CI");
//   auto r = treasury::storeVoucher(ctx, v, {.total = 150000}, documents::Modo::Creando);
//   if (!r) return ui::error(*this, r.message);
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/session_context.h"
#include "db/row.h"
#include "db/transaction.h"
#include "documents/lifecycle.h"
#include "documents/outcome.h"
#include "treasury/voucher_types.h"

namespace treasury {

// The lowest number of the code left "Iniciada" in the session's company and branch, else the
// highest + 1; the header is stored "Registrada" at once, by the session's user, dated now.
VoucherRef createVoucher(const common::SessionContext& ctx, std::string_view codigo);

std::optional<db::Row> voucherHeader(const common::SessionContext& ctx, const VoucherRef& ref);
// Its crossing rows, oldest first.
db::Table voucherCrossings(db::Connection& c, const VoucherRef& ref);

// What one store changes; unset fields keep their value.
struct VoucherChange {
  std::optional<std::string> fecha;     // yyyy-mm-dd
  std::optional<std::string> concepto;  // its nature follows (voucher_types.h)
  std::optional<double> total;
  std::optional<std::string> observaciones;
  std::optional<std::string> tercero;
  std::optional<std::string> estado;  // "Registrada" or "Anulada", carried to the crossing rows
};
// Refused (nothing written) when the voucher is gone, and when a crossed voucher would change
// its value, date or third party.
documents::Outcome storeVoucher(const common::SessionContext& ctx, const VoucherRef& ref, const VoucherChange& change,
                                documents::Modo modo);

// "Guardar": a voucher with no payment breakdown is all cash.
documents::Outcome saveVoucher(const common::SessionContext& ctx, const VoucherRef& ref, documents::Modo modo);

// Leaving the editor: a voucher worth less than 1 and never crossed goes back to "Iniciada",
// so that the next voucher of its code takes the number.
void leaveVoucher(const common::SessionContext& ctx, const VoucherRef& ref);

// Deleting from the list, with its audit row. Refused once the voucher has effects (crossing
// rows in force, posted, cheques or deposits): the message says to void it instead. Otherwise
// the header and its voided crossing rows go together.
documents::Outcome deleteVoucher(const common::SessionContext& ctx, const VoucherRef& ref);

// The voucher's header locked, then its third parties (as stored and `otro`) in one order, so
// that everything changing what a third party owes queues on it. Call it before any other read
// of the transaction.
std::optional<db::Row> lockVoucher(db::Transaction& tx, const VoucherRef& ref, const std::string& otro = {});

}  // namespace treasury
