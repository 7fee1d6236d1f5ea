// common/retried_transaction.h — one action in one transaction on the session's company
// database, committed only when the caller's rule accepts its result, and begun again whole
// when the server ended it in a deadlock (it has rolled everything back then).
//
//   return common::inRetriedTransaction(ctx, options.deadlockAttempts,
//       [&](db::Transaction& tx) { ... return outcome; },
//       [](const Outcome& o) { return static_cast<bool>(o); });
#pragma once
#include "common/session_context.h"
#include "db/error.h"
#include "db/transaction.h"

namespace common {

// attempts: how many times the action runs at most before a deadlock is let through.
template <class Action, class Committable>
auto inRetriedTransaction(const SessionContext& ctx, int attempts, Action action, Committable committable) {
  for (int attempt = 1;; ++attempt) {
    db::Lease lease = ctx.company();
    db::Transaction tx = lease.begin();
    try {
      auto result = action(tx);
      if (committable(result)) tx.commit();
      return result;
    } catch (const db::Error& e) {
      if (!db::isDeadlock(e) || attempt >= attempts) throw;
    }
  }
}

}  // namespace common
