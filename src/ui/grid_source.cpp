/*
 * Keeps rows in the order they were added, in rows_, and maps each position of the current order
 * to a row index through order_. reorder rebuilds that map from scratch after construction, a
 * sort, an erase or an add to a sorted table. Every position that rows, find, set, erase and row
 * take or return is a position in that order. Fields are looked up by name on each call through
 * column().
 */
#include "ui/grid_source.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace ui {

Table::Table(std::vector<std::string> fields, std::vector<Row> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {
  // Short rows are padded and long ones cut to the field count, so every index column() returns is
  // valid in every row.
  for (auto& row : rows_) row.resize(fields_.size());
  reorder();
}

std::size_t Table::column(std::string_view field) const {
  auto it = std::find(fields_.begin(), fields_.end(), field);
  if (it == fields_.end()) throw std::out_of_range("no field " + std::string(field));
  return static_cast<std::size_t>(it - fields_.begin());
}

std::vector<Row> Table::rows(std::size_t start, std::size_t count) const {
  std::vector<Row> out;
  // The bound stops at the table's end, so a window past it comes back short or empty: with 10
  // rows, rows(8, 5) returns positions 8 and 9.
  for (std::size_t i = start; i < std::min(rows_.size(), start + count); ++i)
    out.push_back(rows_[order_[i]]);
  return out;
}

void Table::sort(const SortOrder& order) {
  // The field is checked before it is stored, so an unknown field throws and the previous order
  // stays in place.
  if (!order.field.empty()) column(order.field);
  sort_ = order;
  reorder();
}

void Table::reorder() {
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  if (sort_.field.empty()) return;
  std::size_t c = column(sort_.field);
  auto less = [&](std::size_t a, std::size_t b) {
    // Descending swaps the arguments instead of negating the result, so equal cells still compare
    // as ties.
    return sort_.descending ? cellLess(rows_[b][c], rows_[a][c]) : cellLess(rows_[a][c], rows_[b][c]);
  };
  // Starting from the identity order and using a stable sort keeps ties in insertion order, which
  // is what makes positions repeatable.
  std::stable_sort(order_.begin(), order_.end(), less);
}

std::optional<std::size_t> Table::find(std::string_view field, const Cell& key) const {
  std::size_t c = column(field);
  // Scans in display order, so the match returned is the one shown highest.
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (rows_[order_[i]][c] == key) return i;
  return std::nullopt;
}

void Table::add(Row row) {
  row.resize(fields_.size());
  rows_.push_back(std::move(row));
  // Unsorted, the new row simply goes last; sorted, the whole order is rebuilt so the row lands in
  // its place.
  if (sort_.field.empty())
    order_.push_back(rows_.size() - 1);
  else
    reorder();
}

void Table::set(std::size_t position, std::string_view field, Cell value) {
  rows_.at(order_.at(position))[column(field)] = std::move(value);
}

void Table::erase(std::size_t position) {
  // Erasing shifts the index of every later stored row, so the order is rebuilt rather than
  // patched.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(order_.at(position)));
  reorder();
}

}  // namespace ui
