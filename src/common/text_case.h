// common/text_case.h — letters of Spanish text in UTF-8: upper case (accented vowels, ñ and ü
// too), letter-by-letter replacement, and the text without its surrounding blanks.
//
//   common::upperCase("señal");                                  // "SEÑAL"
//   common::mapLetters(text, kPlain, [](std::string& out, char c) { out += c; });
#pragma once
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace common {

std::string upperCase(std::string_view text);

// Without blanks, tabs and line ends at either end.
std::string trimmed(std::string_view text);

using LetterTable = std::span<const std::pair<std::string_view, std::string_view>>;

// A letter of the table becomes its replacement; any other byte is handed to other(out, byte).
template <class Other>
std::string mapLetters(std::string_view text, LetterTable table, Other other) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::string_view rest = text.substr(i);
    auto hit = std::find_if(table.begin(), table.end(), [&](const auto& r) { return rest.starts_with(r.first); });
    if (hit == table.end()) {
      other(out, text[i++]);
      continue;
    }
    out += hit->second;
    i += hit->first.size();
  }
  return out;
}

}  // namespace common
