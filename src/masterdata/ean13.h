// masterdata/ean13.h — EAN-13 bar codes: the one a PLU gets, and the check of a typed one.
//
//   masterdata::ean13ForPlu("123")      -> "7700000001238"
//   masterdata::validEan13("7700000001238")  -> true
#pragma once
#include <string>
#include <string_view>

namespace masterdata {

// The check digit of twelve data digits (weights 1, 3, 1, 3, ... from the first).
char ean13CheckDigit(std::string_view twelveDigits);

// The bar code of a PLU: "7700000000071" cut to 12 - n digits, the PLU's n digits, then the
// check digit. Throws std::invalid_argument with an "ERROR: ..." text for an empty PLU, one
// with other characters than digits or one longer than 12.
std::string ean13ForPlu(std::string_view plu);

// Thirteen digits whose last one is the check digit of the first twelve.
bool validEan13(std::string_view code);

}  // namespace masterdata
