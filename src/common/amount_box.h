// common/amount_box.h — amounts and percentages as the edit boxes show and take them.
//
//   common::parseAmount("$1.500.000,00");   // 1500000
//   common::parseAmount("19,50%");          // 19.5
//   common::amountText(1234.5);             // "1.234,50"
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace common {

// The regional form ("1.234,5", "1.250", "$ 2.000,00", "19,50%") or a plain decimal
// ("1234.5", "1.5"); blanks, "$" and "%" are ignored. Empty reads 0; nullopt for anything else.
std::optional<double> parseAmount(std::string_view text);

// A quantity box's number: a typed "." is a decimal comma ("1.5" is 1,5), so that a
// quantity is never read as thousands. nullopt for anything but a number.
std::optional<double> parseQuantity(std::string_view text);

// The boxes' form: "1.234,50".
std::string amountText(double value);

}  // namespace common
