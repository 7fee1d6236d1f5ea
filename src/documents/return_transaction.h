// documents/return_transaction.h — what the return actions share: the transaction frame (one
// transaction, committed only when not refused, begun again whole after a deadlock), the
// return's header locked first so that actions on one return queue on it, the crossed
// document's checks under its lock, a line's stock effect, the totals and the audit rows.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/retried_transaction.h"
#include "common/session_context.h"
#include "db/row.h"
#include "db/transaction.h"
#include "documents/return_rules.h"

namespace documents {

// A refused ReturnOutcome writes nothing; any other result commits (a crossing check keeps what
// it stored before a later check refused).
template <class Action>
auto inReturnTransaction(const common::SessionContext& ctx, Action action) {
  return common::inRetriedTransaction(ctx, returnOptions().deadlockAttempts, std::move(action), [](const auto& r) {
    if constexpr (std::is_same_v<std::decay_t<decltype(r)>, ReturnOutcome>) return static_cast<bool>(r);
    else return true;
  });
}

// A statement with :Empresa, :Sucursal and :Numero bound to the return's key.
db::Query returnQuery(db::Transaction& tx, const ReturnKey& key, std::string sql);

// The header row locked until the transaction ends; nullopt when there is no such return.
std::optional<db::Row> lockReturnHeader(db::Transaction& tx, const ReturnKey& key);

ReturnOutcome returnMissing(const ReturnKey& key);
ReturnOutcome returnVoided();

// "CREA DEVOLUCIÓN" or "EDITA DEVOLUCIÓN" by mode, in module "DEVOLUCIONES".
void auditReturnHeader(db::Transaction& tx, const common::SessionContext& ctx, const ReturnKey& key, Modo modo);
void storeReturnState(db::Transaction& tx, const ReturnKey& key, std::string_view estado);

// The two presence checks of the crossed document's boxes: a type, and a number above 0.
ReturnOutcome crossingPresence(std::string_view tipo, std::string_view numero);
std::optional<long long> crossedNumber(std::string_view numero);

// The crossed document (tipo, numero) of the return's company and branch, locked: refused
// when it does not exist, is voided, or another return that is not voided or abandoned
// crosses it (`otra` then holds that return's number). `conLineas` also refuses a document
// without lines. Call it before any unlocked read of the transaction: the other returns are
// read in the view that opens once the lock is granted.
struct CrossedDocument {
  ReturnOutcome outcome;
  std::optional<db::Row> header;
  std::optional<long long> otra;
};
CrossedDocument lockCrossedDocument(db::Transaction& tx, const ReturnKey& key, std::string_view tipo,
                                    long long numero, bool conLineas);

// The crossed document's first line of a PLU, every column, with CantidadDocumento: the
// quantity of all its lines of that PLU.
std::optional<db::Row> crossedLineFor(db::Transaction& tx, const ReturnKey& key, std::string_view tipo,
                                      long long numero, std::string_view plu);

// Applies (or reverses) a return line's stock through the stock rule: in from a customer (RV,
// FV), out to a supplier (RC, FC). `line` needs Plu, Bodega and Cantidad. Refused when its
// warehouse is no longer one of the company's.
enum class ReturnSense { Apply, Reverse };
ReturnOutcome moveReturnLine(db::Transaction& tx, const ReturnKey& key, std::string_view tipo, const db::Row& line,
                             ReturnSense sense);

// The crossed document's header as the return names it, unlocked; nullopt when none is crossed
// or it no longer exists.
std::optional<db::Row> crossedHeader(db::Transaction& tx, const ReturnKey& key, const db::Row& returnHeader);

// The totals routine with the crossed document's settlement kind.
void totalizeReturn(db::Transaction& tx, const ReturnKey& key, const std::optional<db::Row>& crossed);

// The NumeroIdentificacion of the crossed document's third party, looked up in the return's
// own company and branch; nullopt before a document is crossed.
std::optional<std::string> returnThirdParty(db::Transaction& tx, const db::Row& returnHeader);

// Every action that changes what the crossed document's third party owes (or is owed) ends
// here, inside its transaction, with the return's header as it was locked.
void returnOwedChanged(db::Transaction& tx, const db::Row& returnHeader);

}  // namespace documents
