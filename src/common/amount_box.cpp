/*
 * Reads typed amounts by first deciding whether '.' groups thousands or marks decimals, then hands
 * a plain point-decimal number to std::from_chars.
 */
#include "common/amount_box.h"

#include <charconv>
#include <cmath>
#include <regex>

#include "ui/cell.h"

namespace common {

namespace {
// "1.250" and "12.500.000" are thousands in the regional form; "1.5" is a decimal.
bool groupedByThousands(std::string_view text) {
  static const std::regex grouped(R"(\s*-?\$?\s*-?\d{1,3}(\.\d{3})+\s*%?\s*)");
  return std::regex_match(text.begin(), text.end(), grouped);
}
}  // namespace

std::optional<double> parseAmount(std::string_view text) {
  std::string plain;
  // A comma anywhere, or a grouped form, makes every '.' a thousands mark: "1.234,5" becomes
  // "1234.5", while "1.5" keeps its point.
  bool thousands = text.find(',') != std::string_view::npos || groupedByThousands(text);
  for (char ch : text) {
    if (ch == ' ' || ch == '$' || ch == '%' || (thousands && ch == '.')) continue;
    plain += ch == ',' ? '.' : ch;
  }
  if (plain.empty()) return 0.0;
  double value = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // The whole text must be consumed and the value finite, so "12abc" or "inf" give nullopt.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> parseQuantity(std::string_view text) {
  std::string comma(text);
  // Every '.' becomes a comma, so "1.5" reads as 1.5, but "1.234,5" becomes "1.234.5" and is
  // refused.
  for (char& ch : comma)
    if (ch == '.') ch = ',';
  return parseAmount(comma);
}

std::string amountText(double value) { return ui::formatCell(value, "#,##0.00"); }

}  // namespace common
