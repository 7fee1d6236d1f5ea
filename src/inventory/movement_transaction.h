// inventory/movement_transaction.h — the frame the movement actions share: one transaction on
// the session's company database, committed only when the action was not refused and begun
// again whole after a deadlock (the server has rolled everything back then); the header
// locked first, so that actions on one document queue on it.
//
//   return inventory::inMovementTransaction(ctx, [&](db::Transaction& tx) -> inventory::MovementOutcome {
//     auto head = inventory::lockMovementHeader(tx, key);
//     if (!head) return inventory::movementMissing(key);
//     ...
//   });
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/retried_transaction.h"
#include "common/session_context.h"
#include "db/row.h"
#include "db/transaction.h"
#include "inventory/movement_documents.h"
#include "inventory/movement_kinds.h"
#include "inventory/movement_outcome.h"

namespace inventory {

namespace detail {
inline bool committable(const MovementOutcome& o) { return static_cast<bool>(o); }
template <class R>
bool committable(const R&) { return true; }
}  // namespace detail

template <class Action>
auto inMovementTransaction(const common::SessionContext& ctx, Action action) {
  return common::inRetriedTransaction(ctx, movementOptions().deadlockAttempts, std::move(action),
                                      [](const auto& result) { return detail::committable(result); });
}

// A statement on the kind's header or line table (named by the kinds table, never by data)
// with :Empresa, :Sucursal and :Numero bound to the key. `sql` holds "{T}" where the table
// goes.
db::Query keyedQuery(db::Transaction& tx, const MovementKey& key, std::string_view table, std::string_view sql);

// The header row locked until the transaction ends; nullopt when there is no such document.
std::optional<db::Row> lockMovementHeader(db::Transaction& tx, const MovementKey& key);

// The kind's totals routine, in the caller's transaction.
void totalizeMovement(db::Transaction& tx, const MovementKey& key);

// The header store's audit row: "CREA ..." or "EDITA ..." by mode.
void auditMovementHeader(db::Transaction& tx, const common::SessionContext& ctx, const MovementKey& key, Modo modo);

MovementOutcome movementMissing(const MovementKey& key);
MovementOutcome movementVoided();

}  // namespace inventory
