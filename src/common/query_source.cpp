/*
 * A grid source that pages rows straight from a SQL query, wrapped as the derived table "q", and
 * binds the stored parameters on every statement. The constructor reads the field names, then
 * either counts every row or probes only up to kProbeRows. A probed size is corrected later when a
 * found row lies past it. Sort fields are checked against the query's own fields and quoted before
 * they reach SQL. rows() fetches one page in the order that orderBy() builds, and find() locates a
 * row by counting the rows ahead of it.
 */
#include "common/query_source.h"

#include <algorithm>

#include "common/grid_table.h"
#include "db/error.h"
#include "db/identifier.h"

namespace common {

namespace {
// An empty cell binds as SQL NULL; every other cell value is bound as it is.
db::Value value(const ui::Cell& cell) {
  return std::visit(
      [](const auto& v) -> db::Value {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
          return nullptr;
        else
          return v;
      },
      cell);
}
}  // namespace

QuerySource::QuerySource(Connect connect, std::string sql, std::string key, Params params, Count count)
    : connect_(std::move(connect)), from_("(" + std::move(sql) + ") AS q"), key_(std::move(key)),
      params_(std::move(params)) {
  db::Lease c = connect_();
  // LIMIT 0 returns the result's columns without fetching any rows.
  db::Table empty = bound(*c, "SELECT * FROM " + from_ + " LIMIT 0").table();
  for (const db::Column& column : *empty.columns) fields_.push_back(column.name);
  // Called only for its check: a key that is not among the query's fields throws here, before any
  // paging starts.
  quotedField(key_);
  if (count == Count::Now) {
    refresh();
    return;
  }
  // Counting at most kProbeRows keeps the first count cheap on a large result. A probe below that
  // cap means the whole result was counted, so counted_ becomes true.
  auto probed = bound(*c, "SELECT COUNT(*) AS n FROM (SELECT 1 AS Uno FROM " + from_ + " LIMIT :Tope) AS t")
                    .bind("Tope", kProbeRows)
                    .one()
                    .integer("n");
  size_ = static_cast<std::size_t>(probed);
  counted_ = probed < kProbeRows;
}

void QuerySource::refresh() { count(); }

void QuerySource::count() const {
  db::Lease c = connect_();
  // A full COUNT(*) over the wrapped query. It runs in a const method, so size_ and counted_ are
  // updated as mutable state.
  size_ = static_cast<std::size_t>(bound(*c, "SELECT COUNT(*) AS n FROM " + from_).one().integer("n"));
  counted_ = true;
}

db::Query QuerySource::bound(db::Connection& c, const std::string& sql) const {
  db::Query query = c.query(sql);
  // Every stored parameter is bound to each statement this source runs, so the wrapped query's
  // placeholders are filled the same way each time.
  for (const auto& [name, v] : params_) query.bind(name, v);
  return query;
}

std::string QuerySource::quotedField(std::string_view field) const {
  if (std::find(fields_.begin(), fields_.end(), field) == fields_.end())
    throw db::Error("the list has no field " + std::string(field));
  // Only a name from the query's own field list reaches SQL, and only in the form quoted by
  // db::Identifier, prefixed with the derived table's alias.
  return "q." + db::Identifier::checked(field).quoted();
}

void QuerySource::setOrder(std::vector<ui::SortOrder> columns) {
  // Every field is checked before any is kept, so an invalid list throws and leaves the previous
  // order in place.
  for (const ui::SortOrder& column : columns) quotedField(column.field);
  order_ = std::move(columns);
}

std::string QuerySource::orderOf(const ui::SortOrder& column) const {
  return quotedField(column.field) + (column.descending ? " DESC" : "");
}

// Ties keep the key's order whichever way the chosen field runs, as the grid expects.
std::string QuerySource::orderBy() const {
  if (!order_.empty()) {
    std::string ties;
    for (const ui::SortOrder& column : order_) ties += (ties.empty() ? "" : ", ") + orderOf(column);
    // With an order list, a chosen sort field goes first and the list follows as the tiebreak.
    // With no sort field, the list alone orders the rows.
    return " ORDER BY " + (sort_.field.empty() ? ties : orderOf(sort_) + ", " + ties);
  }
  std::string key = quotedField(key_);
  // Sorting by the key itself, or by nothing, needs only the key, in the chosen direction.
  if (sort_.field.empty() || sort_.field == key_) return " ORDER BY " + key + (sort_.descending ? " DESC" : "");
  // Otherwise the key follows in ascending order as the tiebreak. For example, sorting Nombre
  // descending gives ORDER BY Nombre DESC, then the key.
  return " ORDER BY " + quotedField(sort_.field) + (sort_.descending ? " DESC, " : ", ") + key;
}

std::vector<ui::Row> QuerySource::rows(std::size_t start, std::size_t count) const {
  // A zero count, or a start at or past the known size, returns nothing without running a query.
  if (count == 0 || start >= size_) return {};
  db::Lease c = connect_();
  db::Table page = bound(*c, "SELECT * FROM " + from_ + orderBy() + " LIMIT :Cuantas OFFSET :Desde")
                       .bind("Cuantas", static_cast<std::int64_t>(count))
                       .bind("Desde", static_cast<std::int64_t>(start))
                       .table();
  // Reuses gridTable's value conversion, then returns all of its rows.
  auto table = gridTable(page);
  return table->rows(0, table->size());
}

void QuerySource::sort(const ui::SortOrder& order) {
  // An empty field clears the chosen sort; any other field must be one of the query's fields.
  if (!order.field.empty()) quotedField(order.field);
  sort_ = order;
}

// The rows ahead of the first match in the current order, counted by the database.
std::optional<std::size_t> QuerySource::find(std::string_view field, const ui::Cell& key) const {
  // Under a fixed order list there is no single sort value to count against, so find reports no
  // position.
  if (!order_.empty()) return std::nullopt;
  std::string column = quotedField(field);
  std::string keyColumn = quotedField(key_);
  std::string sortColumn = sort_.field.empty() ? keyColumn : quotedField(sort_.field);
  db::Lease c = connect_();
  // Searching the key while ordered by the key needs only findKey's single count.
  if (column == keyColumn && sortColumn == keyColumn) return findKey(*c, keyColumn, key);
  // The first match in the current order supplies the sort value and key of the row to be located.
  auto match = bound(*c, "SELECT " + sortColumn + " AS Orden, " + keyColumn + " AS Llave FROM " + from_ +
                             " WHERE " + column + " = :Buscado" + orderBy() + " LIMIT 1")
                   .bind("Buscado", value(key))
                   .optional();
  if (!match) return std::nullopt;
  // NULLs come first in ascending order and last in descending order, as MariaDB sorts them.
  std::string before = sort_.descending
                           ? "(" + sortColumn + " > :Orden OR (:Orden IS NULL AND " + sortColumn + " IS NOT NULL))"
                           : "(" + sortColumn + " < :Orden OR (" + sortColumn + " IS NULL AND :Orden IS NOT NULL))";
  // Rows with an equal sort value count as ahead only when their key is smaller; <=> treats two
  // NULLs as equal. When sorting by the key there are no ties to break.
  std::string tie = sort_.field.empty() || sort_.field == key_
                        ? std::string()
                        : " OR (" + sortColumn + " <=> :Orden AND " + keyColumn + " < :Llave)";
  auto ahead = bound(*c, "SELECT COUNT(*) AS n FROM " + from_ + " WHERE " + before + tie)
                   .bind("Orden", (*match)["Orden"])
                   .bind("Llave", (*match)["Llave"])
                   .one();
  // The count is the match's zero-based index. For example, 7 rows ahead place the match at index
  // 7.
  return position(static_cast<std::size_t>(ahead.integer("n")));
}

// Keys are unique, so in the key's own order one count finds the row and its place.
std::optional<std::size_t> QuerySource::findKey(db::Connection& c, const std::string& keyColumn,
                                                const ui::Cell& key) const {
  // Counts the keys up to and including the sought one in the sort direction; hallado is 1 only
  // when that key exists. For example, ascending keys 1, 3, 5 searched for 3 give n = 2 and
  // hallado = 1.
  auto ahead = bound(c, "SELECT COUNT(*) AS n, COALESCE(MAX(" + keyColumn + " = :Buscado), 0) AS hallado FROM " +
                            from_ + " WHERE " + keyColumn + (sort_.descending ? " >= " : " <= ") + ":Buscado")
                   .bind("Buscado", value(key))
                   .one();
  if (ahead.integer("hallado") == 0) return std::nullopt;
  // The count includes the found row itself, hence the -1. In the example above, the position is
  // 1.
  return position(static_cast<std::size_t>(ahead.integer("n")) - 1);
}

// A row past the first counted ones: the grid must not stand beyond the size it knows.
std::size_t QuerySource::position(std::size_t ahead) const {
  // A found row at or past the probed size triggers the full count, so the grid's size comes to
  // cover it.
  if (!counted_ && ahead >= size_) count();
  return ahead;
}

}  // namespace common
