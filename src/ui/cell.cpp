/*
 * Turns a grid cell into display text and orders cells for sorting. formatCell picks its path by
 * the cell's type and the format. An empty format or an empty cell gives plain text. A text gets
 * date substitution when the format has "yyyy". A number gets a pattern built from '#', '0', ','
 * and '.', written with ',' for decimals and '.' for thousands.
 */
#include "ui/cell.h"

#include <cmath>

#include <fmt/format.h>

namespace ui {
namespace {

std::string plainText(const Cell& cell) {
  // Index 1 is int64, 2 is double and 3 is string; an empty cell (0) gives "".
  switch (cell.index()) {
    case 1: return std::to_string(std::get<std::int64_t>(cell));
    case 2: return fmt::format("{}", std::get<double>(cell));
    case 3: return std::get<std::string>(cell);
    default: return {};
  }
}

bool isNumberPattern(std::string_view format) {
  return format.find_first_of("#0") != std::string_view::npos;
}

// Puts '.' before every third digit counted from the right: "1234567" becomes "1.234.567".
std::string groupThousands(std::string digits) {
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), '.');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

std::string formatNumber(double value, std::string_view format) {
  // The prefix is what comes before the first pattern character and the suffix what follows the
  // last: "$#,##0.00" splits into "$", "#,##0.00" and "".
  auto first = format.find_first_of("#0,.");
  auto last = format.find_last_of("#0,.");
  std::string_view prefix = format.substr(0, first);
  std::string_view suffix = format.substr(last + 1);
  std::string_view body = format.substr(first, last - first + 1);
  auto point = body.find('.');
  // Without '.', a ',' in the pattern is the (regional) decimal separator.
  bool grouped = point != std::string_view::npos && body.find(',') < point;
  if (point == std::string_view::npos) point = body.find(',');
  // Decimals are the body characters after the separator: "#,##0.00" has '.' at 5 of 8, so 2.
  // "##,##" has no '.', so its ',' at 2 counts and also gives 2.
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(body.size() - point - 1);
  std::string fixed = fmt::format("{:.{}f}", std::fabs(value), decimals);
  auto dot = fixed.find('.');
  std::string whole = fixed.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
  // Tests the rounded text, so a value that rounds to zero prints unsigned: -0.004 with 2 decimals
  // gives "0,00".
  bool negative = value < 0 && std::stod(fixed) != 0;
  // The sign goes before the prefix: -5 under "$#" gives "-$5".
  std::string out = negative ? "-" : "";
  out += prefix;
  out += grouped ? groupThousands(whole) : whole;
  // The decimal separator is always written as ',', replacing fmt's '.'.
  if (decimals > 0) out += "," + fraction;
  out += suffix;
  return out;
}

std::string formatDateText(const std::string& text, std::string_view format) {
  // Dates arrive as "yyyy-mm-dd[ hh:mm:ss]".
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return text;
  std::string out(format);
  auto put = [&](std::string_view token, std::string_view value) {
    auto at = out.find(token);
    // Only the first occurrence of each token is replaced; any time part of the text is dropped.
    if (at != std::string::npos) out.replace(at, token.size(), value);
  };
  put("yyyy", std::string_view(text).substr(0, 4));
  put("MM", std::string_view(text).substr(5, 2));
  put("dd", std::string_view(text).substr(8, 2));
  return out;
}

double numberOf(const Cell& cell) {
  if (auto* i = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*i);
  // Reached only for int64 or double cells; formatCell has already returned for empty and text
  // cells.
  return std::get<double>(cell);
}

}  // namespace

std::string formatCell(const Cell& cell, std::string_view format) {
  if (format.empty() || std::holds_alternative<std::monostate>(cell)) return plainText(cell);
  if (auto* text = std::get_if<std::string>(&cell)) {
    if (format.find("yyyy") != std::string_view::npos) return formatDateText(*text, format);
    return *text;
  }
  // A number whose format has no '#' or '0' falls back to its plain text.
  if (isNumberPattern(format)) return formatNumber(numberOf(cell), format);
  return plainText(cell);
}

bool cellLess(const Cell& a, const Cell& b) {
  bool aNumber = a.index() == 1 || a.index() == 2;
  bool bNumber = b.index() == 1 || b.index() == 2;
  if (aNumber && bNumber) return numberOf(a) < numberOf(b);
  // Ranks empty as 0, numbers as 1 and texts as 2. Two empty cells compare equal, since neither is
  // less.
  auto rank = [](const Cell& c) { return c.index() == 0 ? 0 : (c.index() == 3 ? 2 : 1); };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  if (a.index() == 3) return std::get<std::string>(a) < std::get<std::string>(b);
  return false;
}

}  // namespace ui
