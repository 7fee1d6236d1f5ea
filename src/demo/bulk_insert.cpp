#include "demo/bulk_insert.h"

#include <algorithm>
#include <stdexcept>

namespace demo {

namespace {
// Binding looks names up one by one, so its cost grows with the square of the values in a
// statement; about two hundred keeps both that and the round trips small.
constexpr std::size_t kValuesPerStatement = 200;

std::string parameter(std::size_t row, std::size_t column) {
  return "v" + std::to_string(row) + "_" + std::to_string(column);
}
}  // namespace

BulkInsert::BulkInsert(db::Transaction& tx, std::string table, std::vector<std::string> columns)
    : tx_(tx),
      table_(std::move(table)),
      columns_(std::move(columns)),
      rowsPerStatement_(std::max<std::size_t>(1, kValuesPerStatement / std::max<std::size_t>(1, columns_.size()))),
      fullStatement_(statement(rowsPerStatement_)) {}

std::string BulkInsert::statement(std::size_t rowCount) const {
  std::string names;
  for (const std::string& column : columns_) names += (names.empty() ? "" : ", ") + column;
  std::string sql = "INSERT INTO " + table_ + " (" + names + ") VALUES ";
  for (std::size_t r = 0; r < rowCount; ++r) {
    sql += r ? ", (" : "(";
    for (std::size_t c = 0; c < columns_.size(); ++c) sql += (c ? ", :" : ":") + parameter(r, c);
    sql += ")";
  }
  return sql;
}

void BulkInsert::add(std::vector<db::Value> row) {
  if (row.size() != columns_.size())
    throw std::invalid_argument("a row of " + table_ + " needs " + std::to_string(columns_.size()) + " values");
  pending_.push_back(std::move(row));
  ++added_;
  if (pending_.size() == rowsPerStatement_) send();
}

void BulkInsert::finish() {
  if (!pending_.empty()) send();
}

void BulkInsert::send() {
  // A full group reuses the one prepared statement; only the last group has its own.
  db::Query q = tx_.query(pending_.size() == rowsPerStatement_ ? fullStatement_ : statement(pending_.size()));
  for (std::size_t r = 0; r < pending_.size(); ++r)
    for (std::size_t c = 0; c < columns_.size(); ++c) q.bind(parameter(r, c), std::move(pending_[r][c]));
  q.execute();
  pending_.clear();
}

}  // namespace demo
