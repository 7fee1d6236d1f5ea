// db/row.h — result rows with typed access by column name or position.
//
//   for (const db::Row& row : query.all())
//     total += row.number("Total");          // unknown column names throw db::Error
//
// Rows of one result share their column list.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace db {

enum class ColumnType { Integer, Double, Decimal, Text, Blob, Date, Time, DateTime, Null };

struct Column {
  std::string name;
  ColumnType type;
};

class Columns {
public:
  explicit Columns(std::vector<Column> columns) : columns_(std::move(columns)) {}
  std::size_t size() const { return columns_.size(); }
  const Column& operator[](std::size_t i) const { return columns_[i]; }
  // Position of a column, case-insensitive as MySQL names are; throws db::Error when absent.
  std::size_t indexOf(std::string_view name) const;
  bool contains(std::string_view name) const;
  auto begin() const { return columns_.begin(); }
  auto end() const { return columns_.end(); }

private:
  std::size_t position(std::string_view name) const;  // size() when absent
  std::vector<Column> columns_;
};

class Row {
public:
  Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
      : columns_(std::move(columns)), values_(std::move(values)) {}

  const Columns& columns() const { return *columns_; }
  std::size_t size() const { return values_.size(); }

  const Value& operator[](std::size_t i) const { return values_.at(i); }
  const Value& operator[](std::string_view name) const { return values_[columns_->indexOf(name)]; }

  bool isNull(std::string_view name) const { return (*this)[name].isNull(); }
  std::string text(std::string_view name) const { return (*this)[name].text(); }
  std::int64_t integer(std::string_view name) const { return (*this)[name].integer(); }
  double number(std::string_view name) const { return (*this)[name].number(); }

private:
  std::shared_ptr<const Columns> columns_;
  std::vector<Value> values_;
};

// A whole result: its columns even when there is no row.
struct Table {
  std::shared_ptr<const Columns> columns;
  std::vector<Row> rows;
};

}  // namespace db
