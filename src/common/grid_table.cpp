/*
 * Turns a database result into a shared ui::Table for grids. Field names come from the result's
 * columns, and each value becomes a cell according to its variant alternative.
 */
#include "common/grid_table.h"

#include <type_traits>

namespace common {

namespace {
// Integers, doubles and strings pass through unchanged. Dates, times and date-times become their
// db::toText text. Any other alternative, such as bytes, becomes an empty monostate cell.
ui::Cell cell(const db::Value& value) {
  return std::visit(
      [](const auto& v) -> ui::Cell {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> || std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, db::Date> || std::is_same_v<T, db::Time> || std::is_same_v<T, db::DateTime>)
          return db::toText(v);
        else
          return std::monostate{};
      },
      value.variant());
}
}  // namespace

std::shared_ptr<ui::Table> gridTable(const db::Table& table) {
  std::vector<std::string> fields;
  for (const db::Column& column : *table.columns) fields.push_back(column.name);
  std::vector<ui::Row> rows;
  // Row and cell counts are known in advance, so both vectors are reserved before filling.
  rows.reserve(table.rows.size());
  for (const db::Row& row : table.rows) {
    ui::Row cells;
    cells.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) cells.push_back(cell(row[i]));
    rows.push_back(std::move(cells));
  }
  // Fields and rows are moved into the table, so neither vector is copied again.
  return std::make_shared<ui::Table>(std::move(fields), std::move(rows));
}

}  // namespace common
