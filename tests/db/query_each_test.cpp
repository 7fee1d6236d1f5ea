/*
 * Checks Query::each, which hands rows one at a time to a callback: it must give the same values
 * and column types as all(), end when the callback throws and leave the connection usable, and
 * follow a table whose columns changed after the same SQL was run.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "db/error.h"
#include "support/test_database.h"

namespace {

class QueryEachTest : public testing::Test {
 protected:
  QueryEachTest() {
    c.runScript(
        "CREATE TABLE t (Id INT PRIMARY KEY, Texto TEXT, Valor DECIMAL(12,2), Fecha DATE);"
        "INSERT INTO t VALUES (1, 'corto', 1.5, '2026-12-15'), (2, REPEAT('á', 3000), NULL, NULL),"
        "(3, NULL, -7, '2000-01-01'), (4, 'Ñandú', 70000, '2026-01-02'), (5, REPEAT('x', 300), 0, NULL)");
  }
  // Copies every row the callback receives, so a test can compare the streamed rows with all().
  std::vector<db::Row> each(db::Query query) {
    std::vector<db::Row> rows;
    query.each([&](const db::Row& row) { rows.push_back(row); });
    return rows;
  }
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
};

TEST_F(QueryEachTest, HandsTheSameRowsAsAFullReadInOrderWhateverTheirLength) {
  const char* sql = "SELECT * FROM t WHERE Id >= :Desde ORDER BY Id";
  auto streamed = each(c.query(sql).bind("Desde", 1));
  auto stored = c.query(sql).bind("Desde", 1).all();
  ASSERT_EQ(streamed.size(), stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i)
    for (std::size_t k = 0; k < stored[i].size(); ++k)
      EXPECT_EQ(streamed[i][k], stored[i][k]) << "row " << i << " column " << stored[i].columns()[k].name;
  // text returns bytes: 3000 two-byte 'á' characters come back as 6000.
  EXPECT_EQ(streamed[1].text("Texto").size(), 6000u);
  EXPECT_EQ(streamed[0].columns()[3].type, db::ColumnType::Date);
  // A filter that matches nothing makes no calls at all.
  EXPECT_TRUE(each(c.query(sql).bind("Desde", 99)).empty());
}

TEST_F(QueryEachTest, AHandlerThatThrowsEndsTheWalkAndLeavesTheConnectionUsable) {
  int seen = 0;
  EXPECT_THROW(c.query("SELECT Id FROM t ORDER BY Id").each([&](const db::Row&) {
    if (++seen == 2) throw std::runtime_error("disco lleno");
  }),
               std::runtime_error);
  // The exception leaves each after the second row, and the following queries show the remaining
  // rows did not block the connection.
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(c.query("SELECT COUNT(*) AS n FROM t").one().integer("n"), 5);
  EXPECT_EQ(each(c.query("SELECT Id FROM t ORDER BY Id")).size(), 5u);
}

TEST_F(QueryEachTest, ATableThatChangedShapeIsReadWithItsNewColumns) {
  const char* sql = "SELECT * FROM t WHERE Id = 1";
  EXPECT_EQ(each(c.query(sql)).front().size(), 4u);
  // After the ALTER, the same SQL text must return the added column with its default.
  c.runScript("ALTER TABLE t ADD COLUMN Bodega DOUBLE DEFAULT 3");
  auto rows = each(c.query(sql));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().number("Bodega"), 3.0);
  // An unknown column throws db::Error out of each, not an empty walk.
  EXPECT_THROW(each(c.query("SELECT Nada FROM t")), db::Error);
}

}  // namespace
