/*
 * Checks the EAN-13 helpers. ean13ForPlu builds a code from a numeric PLU, or throws
 * std::invalid_argument with a message starting "ERROR: ". validEan13 accepts only thirteen digits
 * that end in the right check digit.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "masterdata/ean13.h"

TEST(Ean13, APluGetsThePrefixItsDigitsAndTheCheckDigit) {
  struct Case {
    const char* plu;
    const char* ean;
  };
  // Short PLUs are zero-padded behind 77 to twelve digits, and a twelve-digit PLU is used whole.
  // For "123", the alternating 1-3 weighted sum of 770000000123 is 42, so the check digit is 8.
  for (const Case& c : {Case{"123", "7700000001238"}, Case{"1", "7700000000019"}, Case{"0", "7700000000002"},
                        Case{"123456789012", "1234567890128"}, Case{"00042", "7700000000422"}})
    EXPECT_EQ(masterdata::ean13ForPlu(c.plu), c.ean) << c.plu;
}

TEST(Ean13, APluThatCannotBecomeDigitsIsRefusedWithAMessage) {
  for (const char* plu : {"", "12A", "1234567890123", "12 3", "-1"}) {
    try {
      masterdata::ean13ForPlu(plu);
      ADD_FAILURE() << "accepted " << plu;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind("ERROR: ", 0), 0u) << plu;
    }
  }
}

TEST(Ean13, TypedCodesMustBeThirteenDigitsWithTheirCheckDigit) {
  for (const char* ok : {"7700000001238", "1234567890128", "4006381333931"}) EXPECT_TRUE(masterdata::validEan13(ok)) << ok;
  for (const char* bad : {"7700000001237", "770000000123", "77000000012380", "", "770000000123X", "../../a.png"})
    EXPECT_FALSE(masterdata::validEan13(bad)) << bad;
}
