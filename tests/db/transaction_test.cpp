/*
 * Checks db::Transaction: a failed statement rolls back the earlier ones and leaves no transaction
 * open, commit keeps every row, and relative updates from two pooled connections at once lose no
 * units.
 */
#include <gtest/gtest.h>

#include <thread>

#include "db/error.h"
#include "db/pool.h"
#include "db/transaction.h"
#include "support/test_database.h"

class TransactionTest : public testing::Test {
protected:
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
  void SetUp() override {
    c.runScript("CREATE TABLE existencias (Plu VARCHAR(20) PRIMARY KEY, Stock DOUBLE NOT NULL)");
    c.runScript("INSERT INTO existencias VALUES ('P1', 0)");
  }
  std::int64_t count() { return c.query("SELECT COUNT(*) AS n FROM existencias").one().integer("n"); }
};

TEST_F(TransactionTest, AFailureMidwayLeavesNoRow) {
  try {
    db::Transaction tx(c);
    tx.query("INSERT INTO existencias VALUES (:Plu, 1)").bind("Plu", "P2").execute();
    // The duplicate key throws from execute, so commit never runs, and leaving the try destroys
    // tx, which takes back P2.
    tx.query("INSERT INTO existencias VALUES (:Plu, 1)").bind("Plu", "P1").execute();  // duplicate
    tx.commit();
    FAIL();
  } catch (const db::Error&) {
  }
  EXPECT_EQ(count(), 1);
  EXPECT_FALSE(c.inTransaction());
}

TEST_F(TransactionTest, CommitKeepsEveryRow) {
  db::Transaction tx(c);
  tx.query("INSERT INTO existencias VALUES ('P2', 1)").execute();
  tx.query("INSERT INTO existencias VALUES ('P3', 1)").execute();
  tx.commit();
  EXPECT_EQ(count(), 3);
}

// Two sessions adding to one product must not lose each other's units.
TEST_F(TransactionTest, RelativeUpdatesFromTwoThreadsLoseNothing) {
  db::Pool pool(vq::test::serverSettings());
  auto add = [&] {
    for (int i = 0; i < 1000; ++i) {
      // Each iteration borrows a lease and gives it back at the end of the loop body.
      db::Lease lease = pool.borrow(company.name());
      lease->query("UPDATE existencias SET Stock = Stock + 1 WHERE Plu = :Plu").bind("Plu", "P1").execute();
    }
  };
  std::thread a(add), b(add);
  a.join();
  b.join();
  // The server computes Stock + 1 in each statement, so two threads × 1000 updates give exactly
  // 2000.
  EXPECT_DOUBLE_EQ(c.query("SELECT Stock FROM existencias").one().number("Stock"), 2000);
}
