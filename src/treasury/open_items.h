// treasury/open_items.h — what third parties owe (receivables) and are owed (payables), always
// recomputed from the documents, the returns and the voucher crossings: there is no balance
// table. The voucher editor, the receivables report, the pending screen and the available
// credit all read the one computation here.
//
//   treasury::fillOpenItems(c, common::workTable(ctx, "cxc_comprobante"), treasury::Side::Receivables,
//                           {.tercero = "900123"}, treasury::VoucherKey{empresa, sucursal, "CI", 7});
//   ...
//   treasury::refreshCredit(tx, "900123");   // inside the transaction that changed what it owes
//
// An item is one open payment form of a document (credit, cheque, deposit), or a voucher that
// acts as an item. What was paid or returned against a document is spread over its items in
// that order, the last one taking any excess, so its items together owe its open forms minus
// everything applied to it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "db/connection.h"
#include "db/identifier.h"
#include "db/transaction.h"

namespace treasury {

enum class Side { Receivables, Payables };  // RV/FV of customers; RC/FC of suppliers

struct OpenItemsFilter {
  std::string tercero, vendedor, zona;  // "" every one; otherwise compared with =
  std::string venceDesde, venceHasta;   // yyyy-mm-dd; both empty: any due date
  std::string empresa, sucursal;        // "" every one; otherwise compared with =
};

// The voucher being edited (its own number is never offered to itself).
struct VoucherKey {
  std::string empresa, sucursal, documento;
  std::int64_t numero = 0;
};

// Rebuilds `table` (a common::workTable name: DROP + CREATE, so never inside a transaction)
// with the open items of one side: EstePago (0), Empresa, Sucursal, NumeroDocumento
// ("FV-1520"), TotalDocumento, ValorCredito, TipoCredito, Tercero, Zona, Vendedor,
// FechaDocumento, FechaVencimiento, ValorIngreso, Devolucion, Saldo, and Id (the key, in
// FechaDocumento order). With `voucher`: the voucher editor's reading, rows with Saldo > 0
// (the third party's vouchers that act as items are offered with their value); without: the
// reports' reading, rows with Saldo <> 0 (unapplied vouchers count against the balance).
// Returns the row count.
std::size_t fillOpenItems(db::Connection& c, const db::Identifier& table, Side side, const OpenItemsFilter& filter,
                          const std::optional<VoucherKey>& voucher = {});

// The balance now of one item ("FV-12": the sum over the document's items; or a voucher
// "CI-3", read as the voucher editor offers it) of a company and branch, 0 when there is none,
// read inside the caller's transaction from the latest committed rows (used to recheck a
// crossing).
double itemBalance(db::Transaction& tx, Side side, const std::string& empresa, const std::string& sucursal,
                   const std::string& numeroDocumento);

// Every transaction that changes what a customer owes calls lockCredit FIRST, before it writes
// or locks for update any row of its own (reading with LOCK IN SHARE MODE to learn the third
// party is fine), and refreshCredit before it commits. refreshCredit reads with shared locks: a
// transaction that held rows for update while queueing on the third party would hold rows the
// lock's holder must read, and the two would deadlock.
//
// The balance now of every item of one third party, summed per document ("FV-12") and keyed by
// company, branch and document, read as itemBalance reads one: for a crossing of many items,
// one computation instead of one per item.
using ItemBalances = std::map<std::tuple<std::string, std::string, std::string>, double>;
ItemBalances itemBalances(db::Transaction& tx, Side side, const std::string& tercero);

// Locks the third party's terceros row until the transaction ends. Nothing for "", "*" or an
// unknown number.
void lockCredit(db::Transaction& tx, const std::string& tercero);

// Locks the third party's terceros row (lockCredit) and sets CupoDisponible := Cupo - its
// receivables balance (all its open items, unfiltered, the reports' reading), inside the
// caller's transaction. Nothing for "", "*" or an unknown number.
void refreshCredit(db::Transaction& tx, const std::string& tercero);

// The same for every third party at once, in one statement (the receivables report's unfiltered
// run).
void refreshAllCredit(db::Transaction& tx);

}  // namespace treasury
