// common/query_source.h — a grid source over a SELECT, for lists too long to hold in memory.
// It counts the rows once and fetches only the window the browser shows, in the chosen order
// followed by a unique key so that paging is stable.
//
//   auto source = std::make_shared<common::QuerySource>(
//       [this] { return common::context(session()).company(); },
//       "SELECT * FROM productos WHERE Id > 0", "Id");
//   gProductos.setSource(source);
//   ...
//   source->refresh();  gProductos.reload();   // rows changed
//
// The statement is wrapped as a derived table, so it is kept as written (no ORDER BY or
// LIMIT of its own). Sort fields must be fields of its result and pass db::Identifier.
//
// Counting a long result costs more than showing its first rows. With Count::Later the source
// counts only up to kProbeRows at first; the screen shows those rows and, when counted() is
// false, calls refresh() in a following event for the exact size.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/pool.h"
#include "ui/grid_source.h"

namespace common {

class QuerySource : public ui::GridSource {
 public:
  using Connect = std::function<db::Lease()>;
  using Params = std::vector<std::pair<std::string, db::Value>>;
  enum class Count { Now, Later };
  static constexpr std::int64_t kProbeRows = 1001;

  // Reads the result's fields and counts its rows; throws db::Error when the statement fails
  // or the key is not one of its fields.
  QuerySource(Connect connect, std::string sql, std::string key, Params params = {}, Count count = Count::Now);

  const std::vector<std::string>& fields() const override { return fields_; }
  std::size_t size() const override { return size_; }
  std::vector<ui::Row> rows(std::size_t start, std::size_t count) const override;
  void sort(const ui::SortOrder& order) override;
  std::optional<std::size_t> find(std::string_view field, const ui::Cell& key) const override;

  // For a result whose rows only several columns tell apart (key then names no row alone):
  // the order shown until the user sorts, which also breaks a sort's ties. find() then finds
  // nothing, so a grid over it keeps its row by position.
  void setOrder(std::vector<ui::SortOrder> columns);

  // Counts again, exactly, after rows were added or removed.
  void refresh();
  // False while size() is only the first kProbeRows of a longer result.
  bool counted() const { return counted_; }

 private:
  void count() const;
  std::optional<std::size_t> findKey(db::Connection& c, const std::string& keyColumn, const ui::Cell& key) const;
  std::size_t position(std::size_t ahead) const;
  std::string quotedField(std::string_view field) const;
  std::string orderBy() const;
  std::string orderOf(const ui::SortOrder& column) const;
  db::Query bound(db::Connection& c, const std::string& sql) const;

  Connect connect_;
  std::string from_;  // "(<statement>) AS q"
  std::string key_;
  Params params_;
  std::vector<std::string> fields_;
  // find() may complete the count (see there).
  mutable std::size_t size_ = 0;
  mutable bool counted_ = false;
  ui::SortOrder sort_;
  std::vector<ui::SortOrder> order_;
};

}  // namespace common
