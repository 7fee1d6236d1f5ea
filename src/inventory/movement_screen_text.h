// inventory/movement_screen_text.h — how the movement screens show amounts and quantities.
//
//   money(1234.5)      // "$1.234,50"
//   quantity(-3)       // "-3,00"
#pragma once
#include <string>
#include <vector>

namespace inventory {

inline constexpr const char* kMoneyFormat = "$#,##0.00";
inline constexpr const char* kQuantityFormat = "#,##0.00";

std::string money(double value);
std::string quantity(double value);
// A choice box's items: "Seleccione" first.
std::vector<std::string> withSeleccione(std::vector<std::string> items);

}  // namespace inventory
