// db/connection.h — one MySQL connection: utf8mb4, a sql_mode without ONLY_FULL_GROUP_BY.
//
//   db::Connection c(settings);                       // throws db::Error when it cannot connect
//   c.query("SELECT 1").one();
//   c.runScript(fileText);                            // many statements, DELIMITER blocks
//
// A lost connection is re-opened once and the statement retried, unless a transaction is open
// (its work is gone; the caller must know). Not thread-safe: one user at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/query.h"
#include "db/settings.h"

namespace db {

class Identifier;
class Transaction;

class Connection {
public:
  explicit Connection(Settings settings);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Query query(std::string sql) { return Query(*this, std::move(sql)); }
  Transaction begin();

  // Statements of the project's own files, run as text: ';' ends a statement, "DELIMITER x"
  // lines change that, as in the mysql client. Never for text that came from outside.
  void runScript(std::string_view script);

  void use(const Identifier& database);  // change the default database
  const std::string& database() const;
  std::uint64_t lastInsertId() const;
  bool inTransaction() const { return inTransaction_; }
  bool alive();  // pings; false when the server cannot be reached

  struct Impl;  // the connector's handles; only db/ sees inside

private:
  friend class Query;
  friend class Transaction;
  Table run(const std::string& sql, const std::vector<std::pair<std::string, Value>>& params,
            std::uint64_t* affected);
  void runText(std::string_view sql);

  std::unique_ptr<Impl> impl_;
  bool inTransaction_ = false;
};

}  // namespace db
