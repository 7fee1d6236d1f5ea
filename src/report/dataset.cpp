/*
 * Two dataset helpers. One renames repeated column names with numeric suffixes, comparing them
 * without case. The other lists an SQL text's named parameters in one pass that skips quoted runs
 * and comments.
 */
#include "report/dataset.h"

#include <algorithm>

#include "report/node.h"
#include "report/scanner.h"

namespace report {

void makeFieldNamesUnique(Dataset& dataset) {
  std::vector<std::string> seen;
  auto taken = [&](const std::string& name) {
    return std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return equalsIgnoreCase(s, name); });
  };
  for (Field& field : dataset.fields) {
    // Names compare without case: Id, id, Id become Id, id_1, Id_2, because id_1 already takes
    // Id_1.
    if (taken(field.name)) {
      int n = 1;
      while (taken(field.name + "_" + std::to_string(n))) ++n;
      field.name += "_" + std::to_string(n);
    }
    seen.push_back(field.name);
  }
}

std::vector<std::string> sqlParameterNames(const std::string& sql) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    // A quoted run is skipped to its matching quote; a backslash hides the next character, so an
    // escaped quote does not end the run.
    if (c == '\'' || c == '"' || c == '`') {
      for (++i; i < sql.size() && sql[i] != c; ++i)
        if (sql[i] == '\\') ++i;
    } else if (c == '-' && sql.compare(i, 2, "--") == 0) {
      // A comment runs to the end of its line; the loop's increment then steps past the newline.
      i = sql.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '#') {
      i = sql.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && sql.compare(i, 2, "/*") == 0) {
      // A block comment ends at its closing slash, which the loop's increment then passes.
      i = sql.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      ++i;
    } else if (c == ':' && i + 1 < sql.size() && isIdentifierStart(sql[i + 1]) && (i == 0 || sql[i - 1] != ':')) {
      std::size_t end = i + 1;
      while (end < sql.size() && isIdentifierChar(sql[end])) ++end;
      std::string name = sql.substr(i + 1, end - i - 1);
      // Repeated uses are listed once, in the spelling of their first use: :Id and :id give only
      // Id.
      if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return equalsIgnoreCase(n, name); }))
        names.push_back(std::move(name));
      i = end - 1;
    }
  }
  return names;
}

}  // namespace report
