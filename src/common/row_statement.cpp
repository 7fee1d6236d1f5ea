/*
 * Collects checked column names, each with a value to bind or a marker for CURDATE(), and renders
 * them as one INSERT or UPDATE on the checked table. Columns appear in the order set() and
 * setToday() were called, and insert() and update() bind each value under its column's name.
 */
#include "common/row_statement.h"

namespace common {

RowStatement::RowStatement(std::string_view table) : table_(db::Identifier::checked(table)) {}

RowStatement& RowStatement::set(std::string_view column, db::Value value) {
  columns_.push_back({db::Identifier::checked(column), std::move(value)});
  return *this;
}

RowStatement& RowStatement::setToday(std::string_view column) {
  columns_.push_back({db::Identifier::checked(column), std::nullopt});
  return *this;
}

std::string RowStatement::placeholder(const Column& column) const {
  // A column without a value becomes the literal CURDATE(), so bound() skips it; any other becomes
  // ":" plus its name, so column "Nombre" is written as ":Nombre".
  return column.value ? ":" + column.name.name() : "CURDATE()";
}

std::string RowStatement::insertSql() const {
  std::string names, values;
  for (const Column& column : columns_) {
    names += (names.empty() ? "" : ", ") + column.name.quoted();
    values += (values.empty() ? "" : ", ") + placeholder(column);
  }
  return "INSERT INTO " + table_.quoted() + " (" + names + ") VALUES (" + values + ")";
}

std::string RowStatement::updateSql(std::string_view condition) const {
  std::string sets;
  for (const Column& column : columns_)
    sets += (sets.empty() ? "" : ", ") + column.name.quoted() + " = " + placeholder(column);
  // The condition is appended exactly as given; only the column values are bound by bound(), so
  // its parameters are the caller's to bind.
  return "UPDATE " + table_.quoted() + " SET " + sets + " WHERE " + std::string(condition);
}

db::Query RowStatement::bound(db::Query query) const {
  for (const Column& column : columns_)
    if (column.value) query.bind(column.name.name(), *column.value);
  // The query is returned by value after binding, so insert() and update() hand the caller a ready
  // statement.
  return query;
}

db::Query RowStatement::insert(db::Transaction& tx) const { return bound(tx.query(insertSql())); }

db::Query RowStatement::update(db::Transaction& tx, std::string_view condition) const {
  return bound(tx.query(updateSql(condition)));
}

}  // namespace common
