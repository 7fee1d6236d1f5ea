/*
 * Builds and checks EAN-13 codes with the weighted-sum check digit. ean13ForPlu fills a PLU out to
 * twelve digits with the start of kPrefijo, then appends that digit.
 */
#include "masterdata/ean13.h"

#include <algorithm>
#include <stdexcept>

namespace masterdata {

namespace {
constexpr std::string_view kPrefijo = "7700000000071";

bool onlyDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

char ean13CheckDigit(std::string_view twelveDigits) {
  int sum = 0;
  for (std::size_t i = 0; i < twelveDigits.size(); ++i) sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
  // For "123", the data is "770000000123" and its weighted sum is 42, so the digit is (10 - 2) %
  // 10 = 8. The outer % 10 turns a sum ending in 0 into the digit 0.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string ean13ForPlu(std::string_view plu) {
  if (plu.empty()) throw std::invalid_argument("ERROR: Primero debe diitar el código PLU");
  if (plu.size() > 12 || !onlyDigits(plu))
    throw std::invalid_argument(
        "ERROR: El código de barras EAN13 solo se puede calcular para un código PLU de hasta 12 dígitos numéricos.");
  std::string data = std::string(kPrefijo.substr(0, 12 - plu.size())) + std::string(plu);
  return data + ean13CheckDigit(data);
}

bool validEan13(std::string_view code) {
  return code.size() == 13 && onlyDigits(code) && ean13CheckDigit(code.substr(0, 12)) == code[12];
}

}  // namespace masterdata
