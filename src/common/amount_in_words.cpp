/*
 * Spells out an amount in Spanish by splitting the integer part into millions, thousands and
 * hundreds, each handled by a smaller helper. The cents are then appended as a two-digit number
 * after "con". letras upper-cases the result and adds the currency word. Blanks left behind by
 * empty lower parts are kept, not trimmed.
 */
#include "common/amount_in_words.h"

#include <cmath>
#include <cctype>
#include <cstdint>

namespace common {
namespace {

std::string units(std::int64_t n) {
  static const char* const kWords[] = {"",     "un",   "dos",   "tres",  "cuatro",
                                       "cinco", "seis", "siete", "ocho",  "nueve"};
  // n must be 0..9; 0 gives the empty word, which is what leaves the trailing blanks.
  return kWords[n];
}

std::string tens(std::int64_t n) {
  static const char* const kTeens[] = {"diez",      "once",       "doce",      "trece",
                                       "catorce",   "quince",     "dieciseis", "diecisiete",
                                       "dieciocho", "diecinueve", "veinte",    "veintiuno",
                                       "veintidos", "veintitres"};
  static const char* const kTens[] = {"",        "",        "",         "treinta", "cuarenta",
                                      "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
  if (n < 10) return units(n);
  // 10 to 23 come whole from the table; 24 to 29 are built, for example "veinti" + "seis".
  if (n <= 23) return kTeens[n - 10];
  if (n < 30) return "veinti" + units(n % 10);
  if (n % 10 == 0) return kTens[n / 10];
  // Other tens with units are joined by " y ": 31 is "treinta y un".
  return tens(n - n % 10) + " y " + units(n % 10);
}

std::string hundreds(std::int64_t n) {
  if (n < 100) return tens(n);
  if (n == 100) return "cien";
  if (n < 200) return "ciento " + tens(n % 100);
  if (n == 200) return "doscientos";
  if (n == 500) return "quinientos";
  if (n > 500 && n < 600) return "quinientos " + tens(n % 100);
  if (n == 700) return "setecientos";
  if (n > 700 && n < 800) return "setecientos " + tens(n % 100);
  if (n >= 900) return "novecientos " + tens(n % 100);
  // The remaining hundreds are built from the unit word: 300 is "tres" + "cientos" + " " + "",
  // which gives "trescientos ".
  return units(n / 100) + "cientos" + " " + tens(n % 100);
}

// Below a million: the thousands part takes the word of its own size (units, tens, hundreds).
std::string thousands(std::int64_t n) {
  if (n < 1000) return hundreds(n);
  if (n < 2000) return "mil " + hundreds(n % 1000);
  // For 5250: units(5) + " mil " + hundreds(250) gives "cinco mil doscientos cincuenta".
  if (n < 10000) return units(n / 1000) + " mil " + hundreds(n % 1000);
  if (n < 100000) return tens(n / 1000) + " mil " + hundreds(n % 1000);
  return hundreds(n / 1000) + " mil " + hundreds(n % 1000);
}

std::string integerWords(std::int64_t n) {
  constexpr std::int64_t kMillion = 1000000;
  if (n < kMillion) return thousands(n);
  if (n < 2 * kMillion) return "un millon " + thousands(n % kMillion);
  // Past nine digits the millions part is itself read in thousands ("mil  millones ");
  // printing no words for such a total would be a wrong document.
  if (n < kMillion * kMillion) return thousands(n / kMillion) + " millones " + thousands(n % kMillion);
  return "";
}

}  // namespace

std::string amountInWords(double amount) {
  // Documents hold four-decimal currency; the words are for the amount rounded to cents.
  const auto tenThousandths = static_cast<std::int64_t>(std::llround(std::fabs(amount) * 10000));
  // Rounds half up to cents using integers: 31.5 is 315000 ten-thousandths, and (315000 + 50) /
  // 100 = 3150 cents, so the integer is 31 and the fraction 50.
  const std::int64_t cents = (tenThousandths + 50) / 100;
  const std::int64_t integer = cents / 100;
  const std::int64_t fraction = cents % 100;
  std::string words = integerWords(integer);
  if (fraction > 0) words += " con " + tens(fraction);
  return words;
}

std::string letras(double total) {
  std::string words = amountInWords(total);
  for (char& c : words) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return words + " PESOS";
}

}  // namespace common
