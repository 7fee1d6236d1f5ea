/*
 * Checks that RowStatement wraps table and column names in backticks, sends every value as a named
 * parameter and throws db::Error for any name that is not plain.
 */
#include "common/row_statement.h"

#include <gtest/gtest.h>

#include "db/error.h"

namespace {

TEST(RowStatement, NamesAreQuotedAndValuesAreParameters) {
  common::RowStatement row("terceros");
  // The quote and semicolons reach only the :Nombre parameter, while setToday puts CURDATE() in
  // place of a parameter.
  row.set("Nombre", "Ana'; DROP TABLE terceros; --").set("Cupo", 12.5).setToday("Alta");
  EXPECT_EQ(row.insertSql(), "INSERT INTO `terceros` (`Nombre`, `Cupo`, `Alta`) VALUES (:Nombre, :Cupo, CURDATE())");
  EXPECT_EQ(row.updateSql("Id = :IdTercero"),
            "UPDATE `terceros` SET `Nombre` = :Nombre, `Cupo` = :Cupo, `Alta` = CURDATE() WHERE Id = :IdTercero");
}

TEST(RowStatement, RefusesNamesThatAreNotPlain) {
  for (const char* bad : {"", "a`b", "Nombre = 1, Clave", "x;DROP"}) {
    EXPECT_THROW(common::RowStatement{bad}, db::Error) << bad;
    common::RowStatement row("terceros");
    EXPECT_THROW(row.set(bad, 1), db::Error) << bad;
  }
}

}  // namespace
