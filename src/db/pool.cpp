/*
 * Lends connections per database name, counting lent and idle ones against maxConnections. Under
 * the mutex, take hands out the newest idle connection of that database, reserves a new slot,
 * evicts another database's oldest idle one, or waits on freed_ until the deadline. A Lease's
 * shared_ptr deleter calls giveBack, which keeps or closes the connection. Connections to close
 * are gathered in a Closing list and destroyed after the mutex is released.
 */
#include "db/pool.h"

#include <fmt/format.h>

#include "db/error.h"
#include "db/identifier.h"

namespace db {

Pool::Pool(Settings server, PoolOptions options) : server_(std::move(server)), options_(options) {}

Pool::~Pool() = default;

Lease Pool::borrow(std::string_view database) {
  // Called only for its throw, before any slot is reserved.
  if (!database.empty()) Identifier::checked(database);
  Clock::time_point idleSince;
  std::unique_ptr<Connection> connection;
  {
    // Its block ends after take has released the lock, so expired or evicted connections close
    // outside it.
    Closing closing;
    connection = take(database, idleSince, closing);
  }
  if (!connection) {
    connection = open(database);
  } else if (Clock::now() - idleSince >= options_.pingAfterIdle) {
    // One found dead is re-opened at its first use, before anything has run on it.
    connection->alive();
  }
  return lend(std::string(database), std::move(connection));
}

// An idle connection of `database`, or none when the caller is to open one in a slot counted
// for it. Waits while every slot is lent.
std::unique_ptr<Connection> Pool::take(std::string_view database, Clock::time_point& idleSince,
                                       Closing& closing) {
  std::unique_lock lock(mutex_);
  const auto deadline = Clock::now() + options_.borrowWait;
  for (;;) {
    expire(Clock::now(), closing);
    if (auto found = idle_.find(database); found != idle_.end()) {
      // Taking the newest leaves the oldest at the front, where expire and evictOldest look.
      Idle idle = std::move(found->second.back());
      found->second.pop_back();
      if (found->second.empty()) idle_.erase(found);
      idleSince = idle.since;
      return std::move(idle.connection);
    }
    if (open_ < options_.maxConnections) {
      ++open_;
      return nullptr;
    }
    // At the limit, closing another database's idle connection keeps open_ unchanged, since the
    // caller's new one fills that slot.
    if (evictOldest(closing)) return nullptr;  // its slot goes to the new connection
    if (Clock::now() >= deadline)
      throw Error(fmt::format("All {} connections to MySQL are in use and none came free within {:g} s; "
                              "try again, or raise the pool's connection limit",
                              options_.maxConnections, options_.borrowWait.count() / 1000.0));
    freed_.wait_until(lock, deadline);
  }
}

std::unique_ptr<Connection> Pool::open(std::string_view database) {
  Settings settings = server_;
  settings.database = std::string(database);
  try {
    return std::make_unique<Connection>(std::move(settings));
  } catch (...) {
    // Gives back the slot take reserved and wakes a waiter before rethrowing.
    dropped();
    throw;
  }
}

Lease Pool::lend(std::string database, std::unique_ptr<Connection> connection) {
  auto back = [this, database = std::move(database)](Connection* c) {
    giveBack(database, std::unique_ptr<Connection>(c));
  };
  return Lease(std::shared_ptr<Connection>(connection.release(), std::move(back)));
}

void Pool::giveBack(const std::string& database, std::unique_ptr<Connection> connection) {
  // One that lost the server, was left inside a transaction or moved to another database is
  // never lent again.
  if (connection->broken() || connection->inTransaction() || connection->database() != database) {
    connection.reset();
    dropped();
    return;
  }
  // Declared before the lock guard, so it is destroyed after the lock is released.
  Closing closing;
  std::lock_guard lock(mutex_);
  auto now = Clock::now();
  expire(now, closing);
  auto& idle = idle_[database];
  // With idlePerDatabase 8 and eight already idle, a ninth is closed and its slot freed.
  if (idle.size() < options_.idlePerDatabase) {
    idle.push_back({std::move(connection), now});
  } else {
    closing.push_back(std::move(connection));
    --open_;
  }
  freed_.notify_all();
}

void Pool::expire(Clock::time_point now, Closing& closing) {
  for (auto it = idle_.begin(); it != idle_.end();) {
    auto& idle = it->second;
    // Each deque is ordered by since, so only the front needs checking; the first one young enough
    // stops the loop.
    while (!idle.empty() && now - idle.front().since >= options_.idleTimeout) {
      closing.push_back(std::move(idle.front().connection));
      idle.pop_front();
      --open_;
    }
    // No empty deque is left in idle_, which evictOldest relies on when it reads front().
    it = idle.empty() ? idle_.erase(it) : std::next(it);
  }
}

bool Pool::evictOldest(Closing& closing) {
  auto oldest = idle_.end();
  for (auto it = idle_.begin(); it != idle_.end(); ++it)
    if (oldest == idle_.end() || it->second.front().since < oldest->second.front().since) oldest = it;
  if (oldest == idle_.end()) return false;
  closing.push_back(std::move(oldest->second.front().connection));
  oldest->second.pop_front();
  if (oldest->second.empty()) idle_.erase(oldest);
  return true;
}

void Pool::dropped() {
  std::lock_guard lock(mutex_);
  --open_;
  freed_.notify_all();
}

}  // namespace db
