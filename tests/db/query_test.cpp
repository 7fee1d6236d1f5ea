/*
 * Checks Query against a live server. Bound text and bytes must come back unchanged. Values and
 * NULL must be told apart by type. one, optional and table must hold to their row counts. Error
 * messages must name the statement and never a bound value. Scripts must handle DELIMITER blocks
 * and procedures. A cached statement must follow a table that gained or lost a column, and a
 * connection moved to another database.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/error.h"
#include "db/identifier.h"
#include "support/test_database.h"

using testing::HasSubstr;
using testing::Not;

class QueryTest : public testing::Test {
protected:
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
};

TEST_F(QueryTest, BoundTextAndBytesComeBackUntouched) {
  c.runScript("CREATE TABLE prueba (Id INT PRIMARY KEY, Texto TEXT, Datos LONGBLOB)");
  std::string allBytes;
  // Every byte value from 1 to 255, followed by the text, fills the blob.
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  // Quotes, backslashes, LIKE wildcards, text shaped like SQL, non-ASCII text, text that looks
  // like a placeholder and the empty string must each come back byte for byte.
  const std::string texts[] = {"O'Brien \"comillas\"", "C:\\ruta\\\\doble\\", "100% _comodín_",
                               "a; DROP TABLE prueba; --", "Ñandú ITAGÜÍ €", ":Texto", ""};
  int id = 0;
  for (const auto& text : texts) {
    c.query("INSERT INTO prueba VALUES (:Id, :Texto, :Datos)")
        .bind("Id", ++id).bind("Texto", text).bind("Datos", db::Blob{allBytes + text})
        .execute();
    auto row = c.query("SELECT Texto, Datos FROM prueba WHERE Id = :Id").bind("Id", id).one();
    EXPECT_EQ(row.text("Texto"), text);
    EXPECT_EQ(*row["Datos"].get<db::Blob>(), db::Blob{allBytes + text}) << text;
  }
  // One row per insert shows that no text was run as part of a statement.
  EXPECT_EQ(c.query("SELECT COUNT(*) AS n FROM prueba").one().integer("n"), id);
  // A LIKE pattern is data too: "%" matches only where the caller put it.
  EXPECT_EQ(c.query("SELECT COUNT(*) AS n FROM prueba WHERE Texto LIKE :P")
                .bind("P", "100%").one().integer("n"), 1);
}

TEST_F(QueryTest, TypesAndNullsAreTellable) {
  // The server casts each bound value, so each column comes back with its own type.
  auto row = c.query("SELECT :I AS i, :D AS d, CAST(:Dec AS DECIMAL(12,2)) AS dec1, NULL AS n, "
                     "'' AS e, DATE(:Fecha) AS f, CAST(:Hora AS TIME) AS h, "
                     "CAST(:Momento AS DATETIME) AS m")
                 .bind("I", 42).bind("d", 1234.5).bind("Dec", "9876.54")
                 .bind("Fecha", db::Date{2026, 12, 14}).bind("Hora", db::Time{false, 13, 5, 9})
                 .bind("Momento", db::DateTime{{2026, 1, 2}, 3, 4, 5, 0})
                 .one();
  EXPECT_EQ(*row["i"].get<std::int64_t>(), 42);
  EXPECT_DOUBLE_EQ(row.number("d"), 1234.5);
  EXPECT_DOUBLE_EQ(row.number("dec1"), 9876.54);
  EXPECT_TRUE(row.isNull("n"));
  // An empty string is a value, not NULL.
  EXPECT_FALSE(row.isNull("e"));
  EXPECT_EQ(*row["f"].get<db::Date>(), (db::Date{2026, 12, 14}));
  EXPECT_EQ(*row["h"].get<db::Time>(), (db::Time{false, 13, 5, 9}));
  // A DATETIME read as text comes out as YYYY-MM-DD hh:mm:ss.
  EXPECT_EQ(row["m"].text(), "2026-01-02 03:04:05");
  EXPECT_EQ(row.columns()[0].type, db::ColumnType::Integer);
  EXPECT_THROW(row["Nada"], db::Error);
}

TEST_F(QueryTest, OneAndOptionalInsistOnTheirRowCount) {
  c.runScript("CREATE TABLE t (a INT); INSERT INTO t VALUES (1), (2)");
  // optional gives empty on no row where one throws, and optional throws when two rows match.
  EXPECT_FALSE(c.query("SELECT a FROM t WHERE a = 9").optional());
  EXPECT_THROW(c.query("SELECT a FROM t WHERE a = 9").one(), db::Error);
  EXPECT_THROW(c.query("SELECT a FROM t").optional(), db::Error);
  // table() still carries the column names when no row matches.
  auto table = c.query("SELECT a AS Alfa FROM t WHERE a > 5").table();
  EXPECT_TRUE(table.rows.empty());
  EXPECT_EQ((*table.columns)[0].name, "Alfa");
  // execute returns the number of rows changed: both rows, 2.
  EXPECT_EQ(c.query("UPDATE t SET a = a + 10").execute(), 2u);
}

TEST_F(QueryTest, ErrorsNameTheStatementButNeverABoundValue) {
  try {
    // The server's error names the column and the message quotes the statement, but the bound
    // password must not appear.
    c.query("SELECT NoSuchColumn FROM usuarios WHERE Clave = :Clave").bind("Clave", "s3cr3t").all();
    FAIL();
  } catch (const db::Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("NoSuchColumn"));
    EXPECT_THAT(e.what(), HasSubstr("SELECT NoSuchColumn FROM usuarios"));
    EXPECT_THAT(e.what(), Not(HasSubstr("s3cr3t")));
  }
  // A parameter that was never bound is named in the error.
  EXPECT_THAT([&] { c.query("SELECT :Falta").all(); },
              testing::ThrowsMessage<db::Error>(HasSubstr(":Falta")));
}

TEST_F(QueryTest, ScriptsWithDelimiterBlocksAndProceduresWithResults) {
  // The script splitter must ignore semicolons in comments, in string values and inside the
  // DELIMITER $$ block.
  c.runScript(R"(
-- a comment; with a semicolon
CREATE TABLE saldo (Plu VARCHAR(20), Stock DOUBLE);
INSERT INTO saldo VALUES ('A;1', 5), ('B', 7);
DELIMITER $$
CREATE PROCEDURE total_stock(IN minimo DOUBLE)
BEGIN
  SELECT SUM(Stock) AS Total FROM saldo WHERE Stock >= minimo; -- inside the body
END $$
DELIMITER ;
)");
  // The CALL returns the SUM over rows with Stock >= 6, which is only B's 7.
  auto row = c.query("CALL total_stock(:Minimo)").bind("Minimo", 6).one();
  EXPECT_DOUBLE_EQ(row.number("Total"), 7);
  // The connection stays usable after the CALL's extra status result.
  EXPECT_EQ(c.query("SELECT Plu FROM saldo WHERE Stock = 5").one().text("Plu"), "A;1");
}

// A warehouse column added while pooled connections hold "SELECT *" prepared.
TEST_F(QueryTest, ACachedStatementFollowsATableThatGainedAColumn) {
  c.runScript("CREATE TABLE existencias (Plu VARCHAR(20)); INSERT INTO existencias VALUES ('P1')");
  const char* sql = "SELECT * FROM existencias WHERE Plu = :Plu";
  // The same text returns one column, then two after the ADD COLUMN, then one again after the
  // DROP.
  EXPECT_EQ(c.query(sql).bind("Plu", "P1").one().size(), 1u);
  c.runScript("ALTER TABLE existencias ADD COLUMN Norte DOUBLE NOT NULL DEFAULT 3");
  auto row = c.query(sql).bind("Plu", "P1").one();
  EXPECT_DOUBLE_EQ(row.number("Norte"), 3);
  c.runScript("ALTER TABLE existencias DROP COLUMN Norte");
  EXPECT_EQ(c.query(sql).bind("Plu", "P1").one().size(), 1u);
}

// The server binds a prepared statement to the tables of the database it was prepared in.
TEST(QueryAcrossDatabases, ACachedStatementFollowsTheConnectionToAnotherDatabase) {
  // Both databases have a marca table, with different rows, so the result shows which one the
  // statement read.
  vq::test::CompanyDatabase first, second;
  first.connection().runScript("CREATE TABLE marca (Nombre VARCHAR(20)); INSERT INTO marca VALUES ('primera')");
  second.connection().runScript("CREATE TABLE marca (Nombre VARCHAR(20)); INSERT INTO marca VALUES ('segunda')");
  db::Connection c(first.settings());
  const char* sql = "SELECT Nombre, DATABASE() FROM marca WHERE Nombre <> :Nada";
  EXPECT_EQ(c.query(sql).bind("Nada", "").one().text("Nombre"), "primera");
  c.use(db::Identifier::checked(second.name()));
  auto row = c.query(sql).bind("Nada", "").one();
  EXPECT_EQ(row.text("Nombre"), "segunda");
  // The DATABASE() column has no alias, so it is read by position.
  EXPECT_EQ(row[1].text(), second.name());
}
