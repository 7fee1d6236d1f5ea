// db/query.h — SQL text with :Named parameters, always bound, never spliced.
//
//   db::Row row = connection.query("SELECT Nombre FROM productos WHERE Plu = :Plu")
//                   .bind("Plu", plu)
//                   .one();                 // exactly one row, else db::Error
//
// Names are matched without regard to case, as the statement's author wrote them or not.
// A Query belongs to the Connection (or Transaction) that made it and must not outlive it.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/row.h"

namespace db {

class Connection;

class Query {
public:
  Query& bind(std::string_view name, Value value);  // name without the colon
  // The server stops the statement after `limit`, which then throws db::Error. The limit
  // holds for this statement only, whatever the statement's own text says.
  Query& timeLimit(std::chrono::milliseconds limit);

  std::vector<Row> all();
  Table table();                  // rows and their columns, even when there is no row
  Row one();                      // throws db::Error unless exactly one row
  std::optional<Row> optional();  // throws db::Error if more than one row
  std::uint64_t execute();        // rows affected
  // Hands the rows to onRow one at a time as the server sends them, holding none, for results
  // too long to keep. onRow must not use this connection; what it throws ends the walk and
  // comes through.
  void each(const std::function<void(const Row&)>& onRow);

private:
  friend class Connection;
  Query(Connection& connection, std::string sql) : connection_(connection), sql_(std::move(sql)) {}

  Connection& connection_;
  std::string sql_;
  std::vector<std::pair<std::string, Value>> params_;
  std::chrono::milliseconds timeLimit_{0};  // 0: the server's own
};

// The statement with each :Name turned into "?", and the names in order. Quotes, back-quotes
// and comments are left alone.
struct PositionalSql {
  std::string sql;
  std::vector<std::string> names;
  std::vector<std::size_t> marks;  // where each "?" stands in sql
};
PositionalSql toPositional(std::string_view sql);

// The statement's first word in upper case, after blanks, comments and opening parentheses;
// "" when something else comes first (an executable "/*!" comment is code, not a comment).
std::string firstWord(std::string_view sql);

// "#" or "--" and a blank start a comment that runs to the end of the line.
bool startsLineComment(std::string_view sql, std::size_t i);

}  // namespace db
