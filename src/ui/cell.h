// ui/cell.h — one value of a grid row, and its text under a display format.
//
//   formatCell(1234.5, "$#,##0.00")   -> "$1.234,50"   (',' decimals, '.' thousands)
//   formatCell(19.5, "##,##%")        -> "19,50%"      (a pattern without '.' uses ',' as
//   formatCell(1234.5, "$##,##")      -> "$1234,50"     its decimal separator)
//   formatCell("2024-03-01", "dd/MM/yyyy") -> "01/03/2024"
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ui {

using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::vector<Cell>;

std::string formatCell(const Cell& cell, std::string_view format);
// Orders numbers before texts and empty cells first; numbers by value, texts bytewise.
bool cellLess(const Cell& a, const Cell& b);

}  // namespace ui
