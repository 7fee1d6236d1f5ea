/*
 * Turns template text into numbers, booleans, enum ordinals, bit sets and colours, each returning
 * a fallback given by the caller when the text does not parse, and formats doubles back to text.
 * Numbers are read after spaces are dropped and commas become dots. Colours go through the integer
 * TColor form, where colorFromTColor swaps the byte order and resolves the special and system
 * values.
 */
#include "report/scalars.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "report/node.h"

namespace report {
namespace {

// "1 234,5" becomes "1234.5".
std::string stripped(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c == ',' ? '.' : c;
  return out;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// colorFromTColor maps both of these to no colour.
constexpr std::int64_t kClNone = 0x1FFFFFFF;
constexpr std::int64_t kClDefault = 0x20000000;

Color systemColor(int index, bool forText) {
  switch (index) {
    case 5: return 0xFFFFFF;
    case 8: case 18: case 23: return 0x000000;
    case 15: return 0xF0F0F0;
    case 16: return 0xA0A0A0;
    case 13: return 0x3399FF;
    case 14: return 0xFFFFFF;
    case 17: return 0x6D6D6D;
    case 24: return 0xFFFFE1;
    // Any index not listed gives black for text and no colour otherwise.
    default: return forText ? Color(0x000000) : std::nullopt;
  }
}

}  // namespace

double parseNumber(std::string_view text, double fallback) {
  const std::string s = stripped(text);
  double value;
  const char* begin = s.data();
  // from_chars rejects a leading plus, so it is skipped. A lone "+" still gives the fallback,
  // because nothing is parsed.
  if (!s.empty() && s[0] == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, s.data() + s.size(), value);
  // The whole stripped text must parse: "12abc" gives the fallback.
  return error == std::errc() && end == s.data() + s.size() && begin != end ? value : fallback;
}

std::int64_t parseInteger(std::string_view text, std::int64_t fallback) {
  const std::string s = stripped(text);
  std::int64_t value;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error == std::errc() && end == s.data() + s.size() && !s.empty()) return value;
  // Otherwise the text is read as a double and truncated toward zero: "12,7" gives 12.
  const double number = parseNumber(text, static_cast<double>(fallback));
  if (!(number > -9.2e18 && number < 9.2e18)) return fallback;  // NaN and what no Int64 holds
  return static_cast<std::int64_t>(number);
}

bool parseBool(std::string_view text, bool fallback) {
  // Only these spellings count; "yes" returns the fallback.
  if (equalsIgnoreCase(text, "true") || text == "1") return true;
  if (equalsIgnoreCase(text, "false") || text == "0") return false;
  return fallback;
}

int parseEnum(std::string_view text, std::initializer_list<std::string_view> names, int fallback) {
  int index = 0;
  for (std::string_view name : names) {
    if (equalsIgnoreCase(name, text)) return index;
    ++index;
  }
  // A name match gives its index. Otherwise, a plain non-negative number below the count of names
  // is taken as the ordinal.
  if (allDigits(text)) {
    const std::int64_t ordinal = parseInteger(text, fallback);
    if (ordinal < static_cast<std::int64_t>(names.size())) return static_cast<int>(ordinal);
  }
  return fallback;
}

int parseSet(std::string_view text, std::initializer_list<std::string_view> bitNames, int fallback) {
  if (text.empty()) return fallback;
  // A text without a bracket is read as an integer bit mask.
  if (text.front() != '[') return static_cast<int>(parseInteger(text, fallback));
  int bits = 0;
  // Without a closing bracket, the rest of the text is the list.
  std::string_view rest = text.substr(1, text.find(']') == std::string_view::npos ? text.size() - 1
                                                                                   : text.find(']') - 1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    int bit = 0;
    for (std::string_view name : bitNames) {
      // Each list item sets the bit of its position in bitNames: "[fsBold, fsItalic]" against
      // {"fsBold","fsItalic"} gives 3. Unknown items set nothing.
      if (equalsIgnoreCase(name, item)) bits |= 1 << bit;
      ++bit;
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return bits;
}

std::optional<std::int64_t> colorConstant(std::string_view name) {
  static const std::pair<std::string_view, std::int64_t> kConstants[] = {
      {"clBlack", 0x000000},  {"clMaroon", 0x000080}, {"clGreen", 0x008000},
      {"clOlive", 0x008080},  {"clNavy", 0x800000},   {"clPurple", 0x800080},
      {"clTeal", 0x808000},   {"clGray", 0x808080},   {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},  {"clNone", kClNone},    {"clTransparent", kClNone},
      {"clDefault", kClDefault}, {"clWindowText", -2147483640}, {"clWindow", -2147483643},
      {"clBtnFace", -2147483633}};
  // The match ignores case: "CLRED" matches clRed.
  for (const auto& [constant, value] : kConstants)
    if (equalsIgnoreCase(constant, name)) return value;
  return std::nullopt;
}

Color colorFromTColor(std::int64_t value, bool forText) {
  if (value == kClNone || value == kClDefault) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(value);
  // A high byte of 0x80 or 0xFF marks a system colour, which is picked by the low byte.
  if ((bits & 0xFF000000u) == 0x80000000u || (bits & 0xFF000000u) == 0xFF000000u)
    return systemColor(static_cast<int>(bits & 0xFF), forText);
  const std::uint32_t r = bits & 0xFF, g = (bits >> 8) & 0xFF, b = (bits >> 16) & 0xFF;
  // Other values keep the low three bytes, with the first and third swapped so red ends up in the
  // top byte of the result.
  return (r << 16) | (g << 8) | b;
}

Color parseColor(std::string_view text, Color fallback, bool forText) {
  if (text.empty()) return fallback;
  if (auto constant = colorConstant(text)) return colorFromTColor(*constant, forText);
  // A leading $ means hexadecimal; anything else is read as decimal.
  if (text.front() == '$') {
    std::int64_t value;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    return error == std::errc() ? colorFromTColor(value, forText) : fallback;
  }
  std::int64_t value;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? colorFromTColor(value, forText) : fallback;
}

std::string formatNumber(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars gives the shortest text that reads back as the same double.
  return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace report
