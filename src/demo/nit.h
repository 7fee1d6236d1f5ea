// demo/nit.h — Colombian tax numbers (NIT) and their check digit as the tax authority
// computes it: digits weighted from the right by 3, 7, 13, 17, ..., the sum taken modulo 11.
//
//   demo::nitCheckDigit("800197268");   // 4
//   demo::withCheckDigit("800197268");  // "800197268-4"
#pragma once
#include <string>
#include <string_view>

namespace demo {

// Throws std::invalid_argument unless `digits` is 1 to 15 decimal digits.
int nitCheckDigit(std::string_view digits);
std::string withCheckDigit(std::string_view digits);

// Whether "digits-d" carries the right check digit.
bool validNit(std::string_view nit);

}  // namespace demo
