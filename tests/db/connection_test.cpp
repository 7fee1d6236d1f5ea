/*
 * Checks db::Connection against a live test server: it reopens once after a lost connection
 * outside a transaction, it refuses to go on inside one, and it sets up the session for utf8mb4
 * without ONLY_FULL_GROUP_BY. Pool is checked for reusing connections per database and refusing
 * names that are not plain. setAddress is checked for parsing an optional port.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/error.h"
#include "db/identifier.h"
#include "db/pool.h"
#include "db/transaction.h"
#include "support/test_database.h"

namespace {
// Kills the victim from a second connection, so the victim finds out only at its next statement.
void killConnectionOf(db::Connection& victim) {
  auto id = victim.query("SELECT CONNECTION_ID() AS id").one().integer("id");
  db::Connection admin(vq::test::serverSettings());
  admin.query("KILL CONNECTION " + std::to_string(id)).execute();
}
}  // namespace

TEST(Connection, ALostConnectionIsReopenedOnceOutsideATransaction) {
  vq::test::CompanyDatabase company;
  db::Connection c(company.settings());
  killConnectionOf(c);
  // This first statement after the kill succeeds on a reopened connection, and the next check
  // shows the same database was selected again.
  EXPECT_EQ(c.query("SELECT :X AS x").bind("X", 7).one().integer("x"), 7);
  EXPECT_EQ(c.database(), company.name());
}

// The rest of a transaction whose first part the server rolled back must not run, nor commit,
// on a new connection.
TEST(Connection, ALostConnectionInsideATransactionIsAnError) {
  vq::test::CompanyDatabase company;
  db::Connection c(company.settings());
  c.runScript("CREATE TABLE marca (Id INT)");
  db::Transaction tx(c);
  tx.query("INSERT INTO marca VALUES (1)").execute();
  killConnectionOf(c);
  // After the kill, every statement of the transaction and its commit throw; the count of 0 shows
  // the server dropped the first insert and the second never ran.
  EXPECT_THROW(tx.query("SELECT 1").all(), db::Error);
  EXPECT_THAT([&] { tx.query("INSERT INTO marca VALUES (2)").execute(); },
              testing::ThrowsMessage<db::Error>(testing::HasSubstr("lost during a transaction")));
  EXPECT_THROW(tx.commit(), db::Error);
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(c.query("SELECT COUNT(*) AS n FROM marca").one().integer("n"), 0);
}

TEST(Connection, SessionSpeaksUtf8AndAllowsUngroupedColumns) {
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
  auto row = c.query("SELECT @@character_set_client AS cs, @@sql_mode AS mode").one();
  EXPECT_EQ(row.text("cs"), "utf8mb4");
  // ONLY_FULL_GROUP_BY must be absent from sql_mode so that selecting columns not in the GROUP BY
  // is allowed.
  EXPECT_EQ(row.text("mode").find("ONLY_FULL_GROUP_BY"), std::string::npos);
  // latin1 tables still store what utf8mb4 connections send.
  c.runScript("CREATE TABLE n (Nombre VARCHAR(20))");
  c.query("INSERT INTO n VALUES (:N)").bind("N", "MEDELLÍN ñ").execute();
  EXPECT_EQ(c.query("SELECT Nombre FROM n").one().text("Nombre"), "MEDELLÍN ñ");
}

TEST(Pool, LendsPerDatabaseAndRefusesUnsafeNames) {
  vq::test::CompanyDatabase company;
  db::Pool pool(vq::test::serverSettings());
  std::int64_t first;
  {
    db::Lease lease = pool.borrow(company.name());
    first = lease->query("SELECT CONNECTION_ID() AS id").one().integer("id");
  }
  db::Lease again = pool.borrow(company.name());
  // The same connection id shows the first lease gave its connection back at scope end and the
  // pool lent it again for that database.
  EXPECT_EQ(again->query("SELECT CONNECTION_ID() AS id").one().integer("id"), first);
  EXPECT_EQ(again->query("SELECT DATABASE() AS d").one().text("d"), company.name());
  // The name check throws before any connection is opened or lent.
  EXPECT_THROW(pool.borrow("manager`; DROP DATABASE x"), db::Error);
}

TEST(Settings, AddressTakesAnOptionalPort) {
  db::Settings s;
  db::setAddress(s, "db.example:3307");
  EXPECT_EQ(s.host, "db.example");
  EXPECT_EQ(s.port, 3307u);
  db::setAddress(s, "localhost");
  // Without a port the address falls back to 3306, replacing the 3307 set before.
  EXPECT_EQ(s.port, 3306u);
  EXPECT_THROW(db::setAddress(s, "host:abc"), db::Error);
}
