// What both HTTP fuzz targets make of a request's text: a few random bytes changed, cut,
// inserted (JSON's own punctuation among them) or the rest dropped; and JSON nested deeper
// than any parser's stack.
//
//   text = uitest::mutateRequest(std::move(text), [this](int n) { return pick(n); });
//   std::string deep = uitest::nestedJson([this](int n) { return pick(n); });
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace uitest {

// pick(n): a number in [0, n).
template <class Pick>
std::string mutateRequest(std::string text, Pick pick) {
  static constexpr std::array<std::string_view, 7> kInserts{"{", "]", "\"", "\\u00", "1e999", "-", ",,"};
  for (int i = pick(8) + 1; i > 0 && !text.empty(); --i) {
    auto at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
    switch (pick(4)) {
      case 0: text[at] = static_cast<char>(pick(256)); break;
      case 1: text.erase(at, static_cast<std::size_t>(pick(10))); break;
      case 2: text.insert(at, kInserts[static_cast<std::size_t>(pick(static_cast<int>(kInserts.size())))]); break;
      default: text.resize(at); break;
    }
  }
  return text;
}

// Arrays or objects nested up to 200,000 levels around a 1.
template <class Pick>
std::string nestedJson(Pick pick) {
  const int depth = pick(100) < 50 ? pick(2000) + 1 : pick(200000) + 1;
  const bool objects = pick(100) < 30;
  std::string text;
  text.reserve(static_cast<std::size_t>(depth) * (objects ? 7 : 2));
  for (int i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
  text += "1";
  for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
  return text;
}

}  // namespace uitest
