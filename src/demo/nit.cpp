/*
 * Computes and checks NIT check digits: nitCheckDigit weights the digits from the right,
 * withCheckDigit appends the result after a dash, and validNit splits "digits-d" and compares its
 * last character with the recomputed digit.
 */
#include "demo/nit.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace demo {

namespace {
constexpr int kWeights[] = {3, 7, 13, 17, 19, 23, 29, 37, 41, 43, 47, 53, 59, 67, 71};

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

int nitCheckDigit(std::string_view digits) {
  if (digits.empty() || digits.size() > std::size(kWeights) || !allDigits(digits))
    throw std::invalid_argument("a NIT is 1 to 15 digits: \"" + std::string(digits) + "\"");
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[digits.size() - 1 - i] - '0') * kWeights[i];
  int rest = sum % 11;
  // Remainders 0 and 1 are the digit itself, and any other remainder gives 11 minus it: for "12"
  // the sum is 2×3 + 1×7 = 13, the remainder is 2 and the digit is 9.
  return rest > 1 ? 11 - rest : rest;
}

std::string withCheckDigit(std::string_view digits) {
  return std::string(digits) + "-" + std::to_string(nitCheckDigit(digits));
}

bool validNit(std::string_view nit) {
  auto dash = nit.find('-');
  if (dash == std::string_view::npos || dash + 2 != nit.size()) return false;
  std::string_view digits = nit.substr(0, dash);
  if (digits.empty() || digits.size() > std::size(kWeights) || !allDigits(digits)) return false;
  return std::isdigit(static_cast<unsigned char>(nit.back())) && nit.back() - '0' == nitCheckDigit(digits);
}

}  // namespace demo
