/*
 * Checks that db::toPositional turns each :Name into ? and lists the names in order of appearance,
 * while quoted text of any of the three kinds, both comment styles, @x:= assignments and times
 * such as '10:30' are left unchanged.
 */
#include <gtest/gtest.h>

#include "db/query.h"

TEST(PositionalSql, TurnsNamesIntoMarksButLeavesQuotesAndCommentsAlone) {
  struct Case {
    const char* sql;
    const char* positional;
    std::vector<std::string> names;
  };
  // The \' and '' cases check that an escaped quote does not end the string early, which would
  // make a later :No look like a parameter.
  const Case cases[] = {
      {"SELECT * FROM t WHERE Plu = :Plu", "SELECT * FROM t WHERE Plu = ?", {"Plu"}},
      {"WHERE a = :Variable AND b = :Variable1", "WHERE a = ? AND b = ?", {"Variable", "Variable1"}},
      {"WHERE a = ':No' AND b = :varCodigo", "WHERE a = ':No' AND b = ?", {"varCodigo"}},
      {"WHERE a = \"it's :No\" AND `:No` = 1", "WHERE a = \"it's :No\" AND `:No` = 1", {}},
      {"WHERE a = 'x\\':No' -- :No\n AND b=:B", "WHERE a = 'x\\':No' -- :No\n AND b=?", {"B"}},
      {"SELECT /* :No */ @x:=1, '10:30', :_p", "SELECT /* :No */ @x:=1, '10:30', ?", {"_p"}},
      {"WHERE a = 'it''s' AND b = :B", "WHERE a = 'it''s' AND b = ?", {"B"}},
  };
  for (const Case& c : cases) {
    auto result = db::toPositional(c.sql);
    EXPECT_EQ(result.sql, c.positional) << c.sql;
    EXPECT_EQ(result.names, c.names) << c.sql;
  }
}
