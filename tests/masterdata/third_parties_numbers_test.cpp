/*
 * Checks case by case which texts common::parseAmount turns into a number and which it refuses
 * with nullopt. Accepted forms include thousands dots, a decimal comma or point, a dollar or
 * percent sign, a minus sign and padding, and empty text reads as 0.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/amount_box.h"

TEST(ThirdPartyNumbers, ReadsTheBoxesFormsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  for (const Case& c : {Case{"", 0.0}, Case{"$1.500.000,00", 1500000.0}, Case{"19,50%", 19.5},
                        Case{"1500000.5", 1500000.5}, Case{"1.500.000", 1500000.0}, Case{" 2,5 % ", 2.5},
                        Case{"-$1.000,00", -1000.0}, Case{"mucho", std::nullopt}, Case{"1,2,3", std::nullopt},
                        Case{"12abc", std::nullopt}})
    EXPECT_EQ(common::parseAmount(c.text), c.value) << c.text;
}
