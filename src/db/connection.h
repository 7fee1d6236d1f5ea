// db/connection.h — one MySQL connection: utf8mb4, a sql_mode without ONLY_FULL_GROUP_BY.
//
//   db::Connection c(settings);                       // throws db::Error when it cannot connect
//   c.query("SELECT 1").one();
//   c.runScript(fileText);                            // many statements, DELIMITER blocks
//
// A lost connection is re-opened at its next use. A statement that failed because the
// connection was lost is re-opened and retried once, but only outside a transaction and only
// when the server cannot have run it; inside a transaction its work is gone and the caller
// must know. Not thread-safe: one user at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/query.h"
#include "db/settings.h"

namespace db {

class Identifier;
enum class Access;

class Connection {
public:
  explicit Connection(Settings settings);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Query query(std::string sql) { return Query(*this, std::move(sql)); }

  // Statements of the project's own files, run as text: ';' ends a statement, "DELIMITER x"
  // lines change that, as in the mysql client. Never for text that came from outside.
  void runScript(std::string_view script);

  void use(const Identifier& database);  // change the default database
  const std::string& database() const;
  std::uint64_t lastInsertId() const;
  bool inTransaction() const { return inTransaction_; }
  bool alive();  // pings; false when the server cannot be reached
  // The server was lost and not reached again since: a pool drops such a connection.
  bool broken() const;

  struct Impl;  // the connector's handles; only db/ sees inside

private:
  friend class Query;
  friend class Transaction;
  Table run(const Query& query, std::uint64_t* affected);
  void stream(const Query& query, const std::function<void(const Row&)>& onRow);
  void runText(std::string_view sql);
  void startTransaction(Access access);
  template <class Step> auto exchange(Step&& step);

  std::unique_ptr<Impl> impl_;
  bool inTransaction_ = false;
};

}  // namespace db
