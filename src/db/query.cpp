/*
 * Scans SQL text while skipping quoted text and comments, so that only code outside them is
 * rewritten or read. toPositional turns :Name into ? for positional binds, and firstWord finds the
 * leading keyword. A Query gathers binds and a time limit, then hands itself to its Connection;
 * all, one and optional shape the rows that come back.
 */
#include "db/query.h"

#include <cctype>

#include "db/connection.h"
#include "db/error.h"

namespace db {

namespace {

bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Length of the quoted text or comment starting at i, 0 when none starts there.
std::size_t skippable(std::string_view s, std::size_t i) {
  char c = s[i];
  auto until = [&](std::string_view end, std::size_t from) {
    auto at = s.find(end, from);
    return (at == std::string_view::npos ? s.size() : at + end.size()) - i;
  };
  if (c == '\'' || c == '"' || c == '`') {
    // A backslash skips the next character except in back-quotes, and a doubled quote stays
    // inside: for 'it''s' x at 0 the result is 7. Unclosed text runs to the end.
    for (std::size_t j = i + 1; j < s.size(); ++j) {
      if (s[j] == '\\' && c != '`') ++j;
      else if (s[j] == c) {
        if (j + 1 < s.size() && s[j + 1] == c) ++j;  // doubled quote
        else return j + 1 - i;
      }
    }
    return s.size() - i;
  }
  if (startsLineComment(s, i)) return until("\n", i);
  if (c == '/' && s.substr(i, 2) == "/*") return until("*/", i + 2);
  return 0;
}

}  // namespace

bool startsLineComment(std::string_view sql, std::size_t i) {
  if (sql[i] == '#') return true;
  // So "a--5" is not a comment. The caller must keep i inside sql.
  return sql.substr(i, 2) == "--" &&
         (i + 2 == sql.size() || std::isspace(static_cast<unsigned char>(sql[i + 2])));
}

PositionalSql toPositional(std::string_view sql) {
  PositionalSql out;
  out.sql.reserve(sql.size());
  for (std::size_t i = 0; i < sql.size();) {
    if (std::size_t n = skippable(sql, i)) {
      out.sql.append(sql.substr(i, n));
      i += n;
      continue;
    }
    // A name must start with a letter or _, and "::" never starts one. "WHERE Plu = :Plu" gives
    // "WHERE Plu = ?", names [Plu], marks [12].
    bool parameter = sql[i] == ':' && i + 1 < sql.size() &&
                     (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_') &&
                     (i == 0 || sql[i - 1] != ':');
    if (!parameter) {
      out.sql += sql[i++];
      continue;
    }
    std::size_t end = i + 1;
    while (end < sql.size() && nameChar(sql[end])) ++end;
    out.names.emplace_back(sql.substr(i + 1, end - i - 1));
    out.marks.push_back(out.sql.size());
    out.sql += '?';
    i = end;
  }
  return out;
}

std::string firstWord(std::string_view sql) {
  std::size_t i = 0;
  while (i < sql.size()) {
    if (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(') {
      ++i;
      continue;
    }
    bool executable = sql.substr(i, 3) == "/*!" || sql.substr(i, 4) == "/*M!";
    bool comment = startsLineComment(sql, i) || (sql.substr(i, 2) == "/*" && !executable);
    if (!comment) break;
    // An unclosed comment skips to the end, leaving the word empty.
    i += skippable(sql, i);
  }
  std::string word;
  for (; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
  return word;
}

Query& Query::bind(std::string_view name, Value value) {
  for (auto& [n, v] : params_)
    if (n == name) {
      v = std::move(value);
      return *this;
    }
  params_.emplace_back(std::string(name), std::move(value));
  return *this;
}

Query& Query::timeLimit(std::chrono::milliseconds limit) {
  timeLimit_ = limit;
  return *this;
}

Table Query::table() { return connection_.run(*this, nullptr); }

std::vector<Row> Query::all() { return table().rows; }

std::uint64_t Query::execute() {
  std::uint64_t affected = 0;
  connection_.run(*this, &affected);
  return affected;
}

void Query::each(const std::function<void(const Row&)>& onRow) { connection_.stream(*this, onRow); }

std::optional<Row> Query::optional() {
  // All rows are read before counting, so a result of three rows reports "got 3".
  auto rows = all();
  if (rows.size() > 1)
    throw Error("Expected at most one row, got " + std::to_string(rows.size()) + " from: " +
                statementHead(sql_));
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

Row Query::one() {
  // Two rows throw optional's "at most one" message; only zero rows reach this one.
  auto row = optional();
  if (!row) throw Error("Expected one row, got none from: " + statementHead(sql_));
  return std::move(*row);
}

}  // namespace db
