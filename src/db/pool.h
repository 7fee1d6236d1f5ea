// db/pool.h — connections kept per database name and lent for one event at a time.
//
//   db::Pool pool(settings);                     // or db::Pool(settings, db::PoolOptions{...})
//   {
//     db::Lease c = pool.borrow("empresa_900123");
//     c->query("SELECT ...").all();
//     db::Transaction tx = c.begin();            // holds the lease until it ends
//   }                                            // back to the pool; a broken one is dropped
//
// Thread-safe. Sessions do not own connections, so thousands of idle sessions hold none.
// The pool must outlive every lease and every transaction begun from one.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/transaction.h"

namespace db {

struct PoolOptions {
  // Connections open at once, lent and idle, over every database.
  std::size_t maxConnections = 100;
  // Idle connections kept per database; more are closed when they come back.
  std::size_t idlePerDatabase = 8;
  // How long borrow() waits for a connection when maxConnections are lent.
  std::chrono::milliseconds borrowWait{10'000};
  // An idle connection unused this long is closed (at the pool's next borrow or return).
  std::chrono::milliseconds idleTimeout{300'000};
  // An idle connection unused this long is pinged before it is lent.
  std::chrono::milliseconds pingAfterIdle{10'000};
};

class Pool;

class Lease {
public:
  Lease(Lease&&) noexcept = default;
  Lease& operator=(Lease&&) = delete;
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  Connection& operator*() const { return *connection_; }
  Connection* operator->() const { return connection_.get(); }

  // A transaction that shares this lease: the connection stays out of the pool until both have
  // ended. Throws db::Error when a transaction is already open on it.
  Transaction begin(Access access = Access::ReadWrite) { return Transaction(connection_, access); }

private:
  friend class Pool;
  explicit Lease(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
  std::shared_ptr<Connection> connection_;
};

class Pool {
public:
  explicit Pool(Settings server, PoolOptions options = {});
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // A connection whose default database is `database` ("" for none). Checked with
  // db::Identifier; throws db::Error when the name is unsafe, the server refuses, or no
  // connection comes free within options().borrowWait.
  Lease borrow(std::string_view database);

  const Settings& server() const { return server_; }
  const PoolOptions& options() const { return options_; }

private:
  using Clock = std::chrono::steady_clock;
  struct Idle {
    std::unique_ptr<Connection> connection;
    Clock::time_point since;
  };
  using Closing = std::vector<std::unique_ptr<Connection>>;  // closed once the lock is let go

  std::unique_ptr<Connection> take(std::string_view database, Clock::time_point& idleSince,
                                   Closing& closing);
  std::unique_ptr<Connection> open(std::string_view database);
  Lease lend(std::string database, std::unique_ptr<Connection> connection);
  void giveBack(const std::string& database, std::unique_ptr<Connection> connection);
  void expire(Clock::time_point now, Closing& closing);
  bool evictOldest(Closing& closing);
  void dropped();

  Settings server_;
  PoolOptions options_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::size_t open_ = 0;  // lent and idle
  std::map<std::string, std::deque<Idle>, std::less<>> idle_;  // newest at the back
};

}  // namespace db
