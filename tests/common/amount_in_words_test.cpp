/*
 * Pins the exact text that common::letras writes, blanks included. That means double spaces after
 * some hundreds and thousands, "UN" before PESOS, a leading blank for zero, cents after CON, and
 * negatives read without their sign. amountInWords gives the same words in lower case, without the
 * currency.
 */
#include "common/amount_in_words.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  double amount;
  const char* letras;
};

TEST(Letras, WritesTheStoredTextWithItsBlanks) {
  const Case cases[] = {
      {1, "UN PESOS"},
      {21, "VEINTIUNO PESOS"},
      {31.50, "TREINTA Y UN CON CINCUENTA PESOS"},
      {100, "CIEN PESOS"},
      {300, "TRESCIENTOS  PESOS"},
      {1000, "MIL  PESOS"},
      {1250, "MIL DOSCIENTOS CINCUENTA PESOS"},
      {21000, "VEINTIUNO MIL  PESOS"},
      {1500000, "UN MILLON QUINIENTOS MIL  PESOS"},
      {0, " PESOS"},
      {-45, "CUARENTA Y CINCO PESOS"},
      {24, "VEINTICUATRO PESOS"},
      {115, "CIENTO QUINCE PESOS"},
      {200, "DOSCIENTOS PESOS"},
      {201, "DOSCIENTOS UN PESOS"},
      {555, "QUINIENTOS CINCUENTA Y CINCO PESOS"},
      {700, "SETECIENTOS PESOS"},
      {900, "NOVECIENTOS  PESOS"},
      {999, "NOVECIENTOS NOVENTA Y NUEVE PESOS"},
      {2005, "DOS MIL CINCO PESOS"},
      {45678, "CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO PESOS"},
      {300000, "TRESCIENTOS  MIL  PESOS"},
      {2000001, "DOS MILLONES UN PESOS"},
      {35000000, "TREINTA Y CINCO MILLONES  PESOS"},
      {123456789, "CIENTO VEINTITRES MILLONES CUATROCIENTOS CINCUENTA Y SEIS MIL SETECIENTOS OCHENTA Y NUEVE PESOS"},
      {0.05, " CON CINCO PESOS"},
      {12.99, "DOCE CON NOVENTA Y NUEVE PESOS"},
      {7.005, "SIETE CON UN PESOS"},  // rounds to cents before the split
  };
  // Each case compares the whole string, so a blank lost or added fails it.
  for (const Case& c : cases) EXPECT_EQ(common::letras(c.amount), c.letras) << c.amount;
}

// A total of a thousand millions printed " PESOS": the millions part now reads in thousands.
TEST(Letras, ReadsTenDigitTotals) {
  EXPECT_EQ(common::letras(1000000000), "MIL  MILLONES  PESOS");
  EXPECT_EQ(common::letras(2500000000.0), "DOS MIL QUINIENTOS MILLONES  PESOS");
  // 1e12, a million millions, comes back as an empty text rather than as words.
  EXPECT_EQ(common::amountInWords(1e12), "");
}

TEST(AmountInWords, IsLowerCaseWithoutTheCurrency) {
  EXPECT_EQ(common::amountInWords(31.5), "treinta y un con cincuenta");
}

}  // namespace
