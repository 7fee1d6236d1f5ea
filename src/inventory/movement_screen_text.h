// inventory/movement_screen_text.h — how the movement screens show amounts, quantities and
// dates, and read dates back.
//
//   money(1234.5)              // "$1.234,50"
//   dateBoxText("2026-12-14")  // "14/12/2026"
//   isoDate("14/12/2026")      // "2026-12-14"
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inventory {

inline constexpr const char* kMoneyFormat = "$#,##0.00";
inline constexpr const char* kQuantityFormat = "#,##0.00";

std::string money(double value);
std::string quantity(double value);
// "" for an empty or zero date.
std::string dateBoxText(std::string_view isoDate);
// nullopt unless the box holds a real date as dd/MM/yyyy.
std::optional<std::string> isoDate(std::string_view boxText);
// A choice box's items: "Seleccione" first.
std::vector<std::string> withSeleccione(std::vector<std::string> items);

}  // namespace inventory
