#include "common/text_case.h"

namespace common {

namespace {
constexpr std::pair<std::string_view, std::string_view> kUpper[] = {
    {"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ñ", "Ñ"}, {"ü", "Ü"}};
}

std::string upperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (auto [lower, upper] : kUpper)
      if (text.substr(i, lower.size()) == lower) {
        out += upper;
        i += lower.size();
        replaced = true;
        break;
      }
    if (replaced) continue;
    char c = text[i++];
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

}  // namespace common
