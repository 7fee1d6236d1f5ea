#include "common/text_case.h"

namespace common {

namespace {
constexpr std::pair<std::string_view, std::string_view> kUpper[] = {
    {"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ñ", "Ñ"}, {"ü", "Ü"}};
}

std::string upperCase(std::string_view text) {
  return mapLetters(text, kUpper, [](std::string& out, char c) {
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
}

}  // namespace common
