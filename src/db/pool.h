// db/pool.h — connections kept per database name and lent for one event at a time.
//
//   db::Pool pool(settings);
//   {
//     db::Lease c = pool.borrow("empresa_900123");
//     c->query("SELECT ...").all();
//   }                                // back to the pool; a broken one is dropped
//
// Thread-safe. Sessions do not own connections, so thousands of idle sessions hold none.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace db {

class Pool;

class Lease {
public:
  Lease(Pool& pool, std::string database, std::unique_ptr<Connection> connection)
      : pool_(&pool), database_(std::move(database)), connection_(std::move(connection)) {}
  Lease(Lease&&) noexcept = default;
  Lease& operator=(Lease&&) = delete;
  ~Lease();

  Connection& operator*() { return *connection_; }
  Connection* operator->() { return connection_.get(); }

private:
  Pool* pool_;
  std::string database_;
  std::unique_ptr<Connection> connection_;
};

class Pool {
public:
  explicit Pool(Settings server, std::size_t idlePerDatabase = 8);

  // A connection whose default database is `database` ("" for none). Checked with
  // db::Identifier; throws db::Error when the name is unsafe or the server refuses.
  Lease borrow(std::string_view database);

  const Settings& server() const { return server_; }

private:
  friend class Lease;
  void giveBack(const std::string& database, std::unique_ptr<Connection> connection);

  Settings server_;
  std::size_t idlePerDatabase_;
  std::mutex mutex_;
  std::map<std::string, std::vector<std::unique_ptr<Connection>>, std::less<>> idle_;
};

}  // namespace db
