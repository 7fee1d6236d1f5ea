/*
 * Checks masterdata::warehouseName on typed names: accepted ones come back with blanks and full
 * stops turned into underscores and an empty error, and refused ones carry a non-empty error.
 */
#include <gtest/gtest.h>

#include "masterdata/warehouse_name.h"

TEST(WarehouseName, BlanksAndFullStopsBecomeUnderscores) {
  for (auto [typed, name] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Bodega 1.A", "Bodega_1_A"}, {"Principal", "Principal"}, {"_Norte", "_Norte"},
           {"abcdefghij0123456789", "abcdefghij0123456789"}}) {
    auto checked = masterdata::warehouseName(typed);
    EXPECT_EQ(checked.name, name) << typed;
    EXPECT_EQ(checked.error, "") << typed;
  }
}

TEST(WarehouseName, RefusesWhatCouldChangeAStatement) {
  // Refused here: empty text, a comma, a backtick, a tab, a semicolon, a double dash, a leading
  // digit, an accented letter, 21 characters where 20 pass, and words such as DROP, select and
  // Column in any letter case.
  for (const char* typed : {"", "Sur, DROP COLUMN PrecioPublico", "a`b", "Bodega\tNorte", "x;DROP", "1Bodega",
                            "Bodega--", "Bodéga", "abcdefghij0123456789X", "DROP", "select", "Column"})
    EXPECT_NE(masterdata::warehouseName(typed).error, "") << typed;
}
