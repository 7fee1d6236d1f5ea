// common/city_box.h — the items of the city boxes, held once per process.
//
//   cCiudad.setItems(common::cityBoxItems());   // "Ciudad", "ABEJORRAL - Antioquia", ...
//   std::string ciudad = common::chosenCity(cCiudad);  // "" while the placeholder shows
#pragma once
#include <string>

#include "ui/combo.h"
#include "ui/items.h"

namespace common {

// The placeholder "Ciudad" followed by every municipality.
ui::Items cityBoxItems();
// Every municipality, without the placeholder (the third-party editor's box).
ui::Items cityItems();

// The city the box holds; empty when it is empty or shows the placeholder.
std::string chosenCity(const ui::Combo& box);

}  // namespace common
