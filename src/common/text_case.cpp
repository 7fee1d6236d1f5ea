/*
 * Upper-cases Spanish UTF-8 text and trims blanks; upper-casing goes through the letter-by-letter
 * mapper.
 */
#include "common/text_case.h"

namespace common {

namespace {
constexpr std::pair<std::string_view, std::string_view> kUpper[] = {
    {"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ñ", "Ñ"}, {"ü", "Ü"}};
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // With "  ab ", first is 2 and the last non-blank is at 3, giving length 2.
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::string upperCase(std::string_view text) {
  return mapLetters(text, kUpper, [](std::string& out, char c) {
    // Other bytes, including multi-byte letters missing from kUpper, pass through unchanged.
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
}

}  // namespace common
