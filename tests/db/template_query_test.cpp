/*
 * Checks report::queryRunner, which runs a template's query with bound parameters on the company's
 * connection under a time limit of one second. Writes, session changes, COMMIT, several statements
 * and calls to a function that writes must all throw db::Error. After each refusal or timeout, no
 * transaction may be open, autocommit, the statement time limit and read-only mode must be back to
 * their defaults, and the data must be unchanged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/error.h"
#include "report/db_source.h"
#include "support/test_database.h"

using namespace std::chrono_literals;
using testing::HasSubstr;

class TemplateQueryTest : public testing::Test {
protected:
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
  report::QueryRunner run = report::queryRunner(c, {.statementTimeLimit = 1s});

  void SetUp() override {
    // escribe() inserts a row, so a plain SELECT that calls it would change data if it were run
    // outside a read-only transaction.
    c.runScript(R"(
CREATE TABLE marca (Id INT);
INSERT INTO marca VALUES (1), (2);
DELIMITER $$
CREATE FUNCTION escribe() RETURNS INT MODIFIES SQL DATA
BEGIN
  INSERT INTO marca VALUES (99);
  RETURN 1;
END $$
DELIMITER ;
)");
  }
  std::int64_t rows() { return c.query("SELECT COUNT(*) AS n FROM marca").one().integer("n"); }
};

TEST_F(TemplateQueryTest, ReadsWithBoundParameters) {
  // A leading comment and surrounding parentheses still count as one SELECT.
  report::Dataset data = run("/* marcas */ (SELECT Id FROM marca WHERE Id > :Desde ORDER BY Id)",
                             {{"Desde", report::Value(std::int64_t{1})}});
  ASSERT_EQ(data.rows.size(), 1u);
  EXPECT_EQ(data.fields[0].name, "Id");
}

// A template's query runs on the company's own connection: it must not change data or leave
// the pooled connection altered.
TEST_F(TemplateQueryTest, AnythingButOneSelectIsRefusedAndChangesNothing) {
  struct Case {
    const char* sql;
    const char* message;
  };
  // The expected messages show three points of refusal: a check that the statement only reads, the
  // server's syntax error for a second statement, and the server's read-only transaction error for
  // a function that writes.
  const Case cases[] = {
      {"INSERT INTO marca VALUES (9)", "may only read"},
      {"UPDATE marca SET Id = 0", "may only read"},
      {"  -- x\n DELETE FROM marca", "may only read"},
      {"SET SESSION max_statement_time = 0", "may only read"},
      {"SET autocommit = 0", "may only read"},
      {"COMMIT", "may only read"},
      {"/*!DELETE FROM marca*/", "may only read"},
      {"SELECT 1; DELETE FROM marca", "syntax"},
      {"SELECT 1 FROM marca; SET autocommit = 0", "syntax"},
      {"SELECT escribe()", "READ ONLY transaction"},
      {"WITH x AS (SELECT escribe() AS e) SELECT * FROM x", "READ ONLY transaction"},
      {"SELECT * FROM marca FOR UPDATE; DELETE FROM marca", "syntax"},
  };
  for (const Case& k : cases) {
    EXPECT_THAT([&] { run(k.sql, {}); }, testing::ThrowsMessage<db::Error>(HasSubstr(k.message))) << k.sql;
    EXPECT_FALSE(c.inTransaction()) << k.sql;
  }
  EXPECT_EQ(rows(), 2);
  // A refusal must leave autocommit on, no statement time limit and read-only off, since the
  // connection is used again afterwards.
  auto session = c.query("SELECT @@autocommit AS a, @@max_statement_time AS t, @@tx_read_only AS r").one();
  EXPECT_EQ(session.integer("a"), 1);
  EXPECT_EQ(session.number("t"), 0);
  EXPECT_EQ(session.integer("r"), 0);
  c.query("INSERT INTO marca VALUES (3)").execute();  // the connection writes again
  EXPECT_EQ(rows(), 3);
}

TEST_F(TemplateQueryTest, AQueryOverItsTimeLimitIsStoppedAndTheConnectionStaysUsable) {
  // SLEEP(5) runs past the one-second limit; the error names the limit and the statement.
  EXPECT_THAT([&] { run("SELECT SLEEP(5) AS s FROM marca WHERE Id = :Id", {{"Id", report::Value(std::int64_t{1})}}); },
              testing::ThrowsMessage<db::Error>(AllOf(HasSubstr("time limit of 1 s"), HasSubstr("SELECT SLEEP(5)"))));
  EXPECT_FALSE(c.inTransaction());
  // The limit applies only to that query and is cleared afterwards.
  EXPECT_EQ(c.query("SELECT @@max_statement_time AS t").one().number("t"), 0);
  EXPECT_EQ(run("SELECT Id FROM marca", {}).rows.size(), 2u);
}
