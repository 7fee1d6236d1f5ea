/*
 * Builds a LIKE "contains" pattern, escaping the typed text's own wildcard and escape characters.
 */
#include "common/like_pattern.h"

namespace common {

std::string containsPattern(std::string_view text) {
  std::string pattern = "%";
  pattern.reserve(text.size() + 2);
  for (char c : text) {
    // For example, typing "10%_x" yields "%10\%\_x%".
    if (c == '\\' || c == '%' || c == '_') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

}  // namespace common
