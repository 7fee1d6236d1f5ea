#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "db/error.h"
#include "db/identifier.h"
#include "db/pool.h"
#include "support/test_database.h"

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

namespace {

std::int64_t idOf(db::Connection& c) { return c.query("SELECT CONNECTION_ID() AS id").one().integer("id"); }

bool serverHas(std::int64_t connectionId) {
  db::Connection admin(vq::test::serverSettings());
  return admin.query("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE ID = :Id")
             .bind("Id", connectionId).one().integer("n") > 0;
}

// The server drops a connection in its own time; wait for that, not for a fixed while.
void waitUntilServerDrops(std::int64_t connectionId) {
  for (int i = 0; i < 400 && serverHas(connectionId); ++i) std::this_thread::sleep_for(25ms);
  ASSERT_FALSE(serverHas(connectionId)) << "the server kept connection " << connectionId;
}

// A login of the test's own, which it can lock to make every new connection fail.
class TemporaryLogin {
public:
  TemporaryLogin() {
    static int counter = 0;
    std::random_device random;
    password_ = std::to_string(random()) + std::to_string(random());
    name_ = "vqt_login_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    // CREATE USER takes no parameters; the password is digits only.
    admin_.runScript("CREATE USER " + account() + " IDENTIFIED BY '" + password_ + "'");
  }
  ~TemporaryLogin() {
    try {
      admin_.runScript("DROP USER IF EXISTS " + account());
    } catch (const std::exception&) {
      // Left for the throw-away server to take with it.
    }
  }
  db::Settings settings() const {
    db::Settings s = vq::test::serverSettings();
    s.user = name_;
    s.password = password_;
    return s;
  }
  void lock() { admin_.runScript("ALTER USER " + account() + " ACCOUNT LOCK"); }
  void unlock() { admin_.runScript("ALTER USER " + account() + " ACCOUNT UNLOCK"); }
  void kill(std::int64_t connectionId) { admin_.runScript("KILL CONNECTION " + std::to_string(connectionId)); }
  const std::string& password() const { return password_; }

private:
  std::string account() const { return db::Identifier::checked(name_).quoted() + "@'" + settings().host + "'"; }
  db::Connection admin_{vq::test::serverSettings()};
  std::string name_, password_;
};

}  // namespace

// A MariaDB restart or "Too many connections" while re-opening left a connection without a
// handle in the pool, and the next borrow crashed the process.
TEST(Pool, AConnectionThatCouldNotReconnectIsNeverLentAgain) {
  TemporaryLogin login;
  db::Pool pool(login.settings());
  {
    db::Lease c = pool.borrow("");
    std::int64_t id = idOf(*c);
    login.lock();
    login.kill(id);
    EXPECT_THAT([&] { c->query("SELECT 1").all(); },
                testing::ThrowsMessage<db::Error>(
                    AllOf(HasSubstr("could not be re-opened"), HasSubstr("locked"), Not(HasSubstr(login.password())))));
    EXPECT_TRUE(c->broken());
  }
  EXPECT_THROW(pool.borrow("")->query("SELECT 1").all(), db::Error);
  login.unlock();
  EXPECT_EQ(pool.borrow("")->query("SELECT 7 AS n").one().integer("n"), 7);
}

// After wait_timeout the first statement of the next event failed with "server has gone away".
TEST(Pool, AConnectionTheServerClosedWhileIdleServesTheNextEvent) {
  vq::test::CompanyDatabase company;
  company.connection().runScript("CREATE TABLE marca (Id INT)");
  for (auto pingAfterIdle : {0ms, 3600'000ms}) {  // pinged when lent, or found out at its first use
    SCOPED_TRACE(pingAfterIdle.count());
    db::Pool pool(vq::test::serverSettings(), {.pingAfterIdle = pingAfterIdle});
    std::int64_t idle;
    {
      db::Lease c = pool.borrow(company.name());
      c->query("SET SESSION wait_timeout = 1").execute();
      idle = idOf(*c);
    }
    waitUntilServerDrops(idle);
    {
      db::Transaction tx = pool.borrow(company.name()).begin();
      tx.query("INSERT INTO marca VALUES (:Id)").bind("Id", pingAfterIdle.count()).execute();
      tx.commit();
    }
    EXPECT_EQ(company.connection().query("SELECT COUNT(*) AS n FROM marca WHERE Id = :Id")
                  .bind("Id", pingAfterIdle.count()).one().integer("n"), 1);
    {
      db::Lease c = pool.borrow(company.name());
      c->query("SET SESSION wait_timeout = 1").execute();
      idle = idOf(*c);
    }
    waitUntilServerDrops(idle);
    EXPECT_NE(idOf(*pool.borrow(company.name())), idle);
  }
}

TEST(Pool, BorrowingBeyondTheCapWaitsForAConnectionThenFailsClearly) {
  vq::test::CompanyDatabase company;
  db::Pool pool(vq::test::serverSettings(), {.maxConnections = 2, .borrowWait = 100ms});
  auto first = std::make_unique<db::Lease>(pool.borrow(company.name()));
  db::Lease second = pool.borrow("");
  EXPECT_THAT([&] { pool.borrow(company.name()); },
              testing::ThrowsMessage<db::Error>(HasSubstr("All 2 connections to MySQL are in use")));

  db::Pool patient(vq::test::serverSettings(), {.maxConnections = 1, .borrowWait = 60s});
  auto held = std::make_unique<db::Lease>(patient.borrow(company.name()));
  std::int64_t heldId = idOf(**held);
  std::int64_t waitedFor = 0;
  std::thread waiter([&] { waitedFor = idOf(*patient.borrow(company.name())); });
  held.reset();
  waiter.join();
  EXPECT_EQ(waitedFor, heldId);
}

TEST(Pool, IdleConnectionsMakeRoomAndExpire) {
  vq::test::CompanyDatabase company;
  // At the cap, an idle connection of another database is closed for a new one.
  db::Pool full(vq::test::serverSettings(), {.maxConnections = 1, .borrowWait = 0ms});
  std::int64_t other = idOf(*full.borrow(""));
  EXPECT_EQ(full.borrow(company.name())->query("SELECT DATABASE() AS d").one().text("d"), company.name());
  waitUntilServerDrops(other);

  db::Pool shortLived(vq::test::serverSettings(), {.idleTimeout = 0ms});
  std::int64_t expired = idOf(*shortLived.borrow(company.name()));
  EXPECT_NE(idOf(*shortLived.borrow(company.name())), expired);
  waitUntilServerDrops(expired);
}

// A transaction begun on a lease that ended first left the pool to close or lend the
// connection under it.
TEST(Pool, ATransactionHoldsItsConnectionUntilItEnds) {
  vq::test::CompanyDatabase company;
  company.connection().runScript("CREATE TABLE marca (Id INT)");
  db::Pool pool(vq::test::serverSettings(), {.maxConnections = 1, .borrowWait = 0ms});
  std::int64_t used;
  {
    db::Transaction tx = pool.borrow(company.name()).begin();
    used = idOf(tx.connection());
    tx.query("INSERT INTO marca VALUES (1)").execute();
    EXPECT_THROW(pool.borrow(company.name()), db::Error);  // still lent, to the transaction
    EXPECT_THROW(db::Transaction nested(tx.connection()), db::Error);  // none inside another
    tx.commit();
  }
  std::optional<db::Transaction> outlived;
  {
    db::Lease c = pool.borrow(company.name());
    EXPECT_EQ(idOf(*c), used);
    outlived.emplace(c.begin());
  }
  outlived->query("INSERT INTO marca VALUES (2)").execute();
  outlived.reset();  // rolls back, and only then goes back to the pool
  db::Lease c = pool.borrow(company.name());
  EXPECT_FALSE(c->inTransaction());
  EXPECT_EQ(idOf(*c), used);
  EXPECT_EQ(c->query("SELECT COUNT(*) AS n FROM marca").one().integer("n"), 1);
}
