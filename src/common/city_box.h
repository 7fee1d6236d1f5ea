// common/city_box.h — the items of the city boxes, held once per process.
//
//   cCiudad.setItems(common::cityBoxItems());   // "Ciudad", "ABEJORRAL - Antioquia", ...
#pragma once
#include "ui/items.h"

namespace common {

// The placeholder "Ciudad" followed by every municipality.
ui::Items cityBoxItems();
// Every municipality, without the placeholder (the third-party editor's box).
ui::Items cityItems();

}  // namespace common
