// The project's SQL files: statements split as the mysql client splits them.
#include <cctype>
#include <strings.h>

#include "db/connection.h"
#include "db/error.h"

namespace db {

namespace {

// Needs "DELIMITER" in any case, then a blank and at least one more character, after leading
// blanks.
bool startsWithDelimiterCommand(std::string_view line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
  return line.size() > 10 && strncasecmp(line.data(), "DELIMITER", 9) == 0 &&
         std::isspace(static_cast<unsigned char>(line[9]));
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

void Connection::runScript(std::string_view script) {
  std::string delimiter = ";";
  std::string statement;
  char quote = 0;
  // Runs the gathered text, trimmed; blank text between delimiters runs nothing.
  auto flush = [&] {
    std::string sql = trimmed(statement);
    statement.clear();
    if (!sql.empty()) runText(sql);
  };
  std::size_t i = 0;
  while (i < script.size()) {
    bool lineStart = i == 0 || script[i - 1] == '\n';
    // A DELIMITER line counts only at a line start, outside quotes, with no statement text
    // pending; "DELIMITER $$" then ends statements at "$$".
    if (!quote && lineStart && trimmed(statement).empty() &&
        startsWithDelimiterCommand(script.substr(i, script.find('\n', i) - i))) {
      auto end = script.find('\n', i);
      std::string line = trimmed(script.substr(i, end == std::string_view::npos ? end : end - i));
      delimiter = trimmed(std::string_view(line).substr(9));
      statement.clear();
      i = end == std::string_view::npos ? script.size() : end + 1;
      continue;
    }
    char c = script[i];
    if (quote) {
      statement += c;
      // A backslash copies the next character too, so \' does not end the quote; back-quotes have
      // no escapes.
      if (c == '\\' && quote != '`' && i + 1 < script.size()) statement += script[++i];
      else if (c == quote) quote = 0;
      ++i;
    } else if (c == '\'' || c == '"' || c == '`') {
      quote = c;
      statement += c;
      ++i;
    } else if (startsLineComment(script, i)) {
      auto end = script.find('\n', i);
      // Stops at the newline, which is then kept, so lines do not run together.
      i = end == std::string_view::npos ? script.size() : end;
    } else if (script.substr(i, delimiter.size()) == delimiter) {
      flush();
      i += delimiter.size();
    } else {
      statement += c;
      ++i;
    }
  }
  // A last statement without a delimiter still runs.
  flush();
}

}  // namespace db
