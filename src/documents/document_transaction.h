// documents/document_transaction.h — the frame of every document action: one transaction on
// the session's company database, committed only when the action was not refused, and begun
// again whole when the server ended it in a deadlock (it has rolled everything back then).
//
//   return documents::inTransaction(ctx, [&](db::Transaction& tx) -> documents::Outcome {
//     auto head = documents::lockHeader(tx, key);      // first, so that actions queue on it
//     if (!head) return documents::missing(key);
//     ...
//   });
#pragma once
#include <optional>
#include <type_traits>
#include <utility>

#include "common/retried_transaction.h"
#include "common/session_context.h"
#include "db/row.h"
#include "db/transaction.h"
#include "documents/document_types.h"
#include "documents/lifecycle.h"
#include "documents/outcome.h"

namespace documents {

// Limits of the document actions; the integrator may change them at start.
struct RulesOptions {
  // Times an action is begun again after its transaction was chosen as a deadlock victim.
  int deadlockAttempts = 5;
  // New numbers tried one after another when other sessions took them meanwhile.
  int numberAttempts = 200;
  // The largest amount or quantity a box takes: far beyond any sale, well inside what the
  // amount columns store to the cent.
  double maxAmount = 1e12;
};
RulesOptions& rulesOptions();

namespace detail {
inline bool committable(const Outcome& o) { return static_cast<bool>(o); }
inline bool committable(const Conversion& c) { return static_cast<bool>(c.outcome); }
template <class R>
bool committable(const R&) { return true; }
}  // namespace detail

template <class Action>
auto inTransaction(const common::SessionContext& ctx, Action action) {
  return common::inRetriedTransaction(ctx, rulesOptions().deadlockAttempts, std::move(action),
                                      [](const auto& result) { return detail::committable(result); });
}

// The header row locked until the transaction ends; nullopt when there is no such document.
std::optional<db::Row> lockHeader(db::Transaction& tx, const DocumentKey& key);

// The refusals every action shares.
Outcome missing(const DocumentKey& key);
Outcome voided(const DocumentKey& key);

// "CREA FACTURA DE VENTA" / "EDITA ..." in module "FACTURAS DE VENTA" for the document.
void auditHeader(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key, Modo modo);

}  // namespace documents
