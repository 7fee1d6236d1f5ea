#include "common/document_numbering.h"

#include <optional>
#include <string>

#include "db/error.h"

namespace common {

namespace {

using Binder = std::function<void(db::Query&)>;

db::Query scoped(db::Transaction& tx, std::string sql, const Binder& bindScope) {
  db::Query q = tx.query(std::move(sql));
  bindScope(q);
  return q;
}

// The update reads the row as it is now, not as this transaction first saw it: of two sessions
// after one number, only the first changes it, and the second moves on.
std::optional<long long> reuseAbandoned(db::Transaction& tx, const NumberedHeaders& h, const Binder& bindScope) {
  const std::string table(h.table), scope(h.scope);
  auto rows = scoped(tx, "SELECT Numero FROM " + table + " WHERE " + scope + " AND Estado = 'Iniciada' ORDER BY Numero",
                     bindScope)
                  .all();
  for (const db::Row& row : rows) {
    const long long numero = row.integer("Numero");
    if (scoped(tx,
               "UPDATE " + table + " SET " + std::string(h.reuse) + " WHERE " + scope +
                   " AND Numero = :Numero AND Estado = 'Iniciada'",
               bindScope)
            .bind("Numero", numero)
            .execute() == 1)
      return numero;
  }
  return std::nullopt;
}

long long highest(db::Transaction& tx, const NumberedHeaders& h, const Binder& bindScope) {
  return scoped(tx, "SELECT IFNULL(MAX(Numero), 0) FROM " + std::string(h.table) + " WHERE " + std::string(h.scope),
                bindScope)
      .one()[0]
      .integer();
}

bool insertHeader(db::Transaction& tx, const NumberedHeaders& h, const Binder& bindScope, long long numero) {
  try {
    scoped(tx, std::string(h.insert), bindScope).bind("Numero", numero).execute();
    return true;
  } catch (const db::Error& e) {
    if (!db::isDuplicateKey(e)) throw;
    return false;
  }
}

}  // namespace

long long claimNumber(db::Transaction& tx, const NumberedHeaders& headers, const Binder& bindScope, int attempts) {
  if (auto reused = reuseAbandoned(tx, headers, bindScope)) return *reused;
  // This transaction's reads keep their first view, so after a clash the next number is
  // counted here rather than read again.
  long long numero = highest(tx, headers, bindScope) + 1;
  for (int attempt = 1; attempt <= attempts; ++attempt, ++numero)
    if (insertHeader(tx, headers, bindScope, numero)) return numero;
  throw db::Error("no free number for " + std::string(headers.label) + " after " + std::to_string(attempts) +
                  " attempts");
}

}  // namespace common
