// ui/grid_source.h — where a grid's rows come from. The rows stay on the server: the grid
// asks its source for the window the browser shows, in the order the user chose.
//
//   auto table = std::make_shared<ui::Table>(std::vector<std::string>{"Codigo", "Nombre"});
//   table->add({std::int64_t{1}, std::string("Uno")});
//   gCuentas.setSource(table);
//
// A source backed by a query (LIMIT/OFFSET over an ORDER BY ending in a unique key) serves
// large lists the same way.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/cell.h"

namespace ui {

struct SortOrder {
  std::string field;  // empty: the source's own order
  bool descending = false;
  bool operator==(const SortOrder&) const = default;
};

class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual const std::vector<std::string>& fields() const = 0;
  virtual std::size_t size() const = 0;
  // Rows [start, start + count) in the current order; fewer at the end.
  virtual std::vector<Row> rows(std::size_t start, std::size_t count) const = 0;
  // Reorders; ties keep the source's own order, so row positions are stable.
  virtual void sort(const SortOrder& order) = 0;
  // Position, in the current order, of the first row whose field holds key.
  virtual std::optional<std::size_t> find(std::string_view field, const Cell& key) const = 0;
};

// A source held in memory.
class Table : public GridSource {
 public:
  explicit Table(std::vector<std::string> fields, std::vector<Row> rows = {});

  const std::vector<std::string>& fields() const override { return fields_; }
  std::size_t size() const override { return rows_.size(); }
  std::vector<Row> rows(std::size_t start, std::size_t count) const override;
  void sort(const SortOrder& order) override;
  std::optional<std::size_t> find(std::string_view field, const Cell& key) const override;

  // Positions below are in the current order.
  const Row& row(std::size_t position) const { return rows_[order_[position]]; }
  void add(Row row);
  void set(std::size_t position, std::string_view field, Cell value);
  void erase(std::size_t position);
  // Column index of a field; throws std::out_of_range for an unknown field.
  std::size_t column(std::string_view field) const;

 private:
  void reorder();

  std::vector<std::string> fields_;
  std::vector<Row> rows_;
  std::vector<std::size_t> order_;
  SortOrder sort_;
};

}  // namespace ui
