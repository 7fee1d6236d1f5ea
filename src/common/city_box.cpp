/*
 * Each item list is built once in a function-local static, so later calls return the same items;
 * the placeholder list puts kCityPlaceholder first.
 */
#include "common/city_box.h"

#include "common/city_list.h"

namespace common {

ui::Items cityBoxItems() {
  static const ui::Items items = [] {
    std::vector<std::string> all{std::string(kCityPlaceholder)};
    all.insert(all.end(), cityList().begin(), cityList().end());
    return ui::makeItems(std::move(all));
  }();
  return items;
}

std::string chosenCity(const ui::Combo& box) {
  return box.text() == kCityPlaceholder ? std::string() : box.text();
}

ui::Items cityItems() {
  static const ui::Items items = ui::makeItems(cityList());
  return items;
}

}  // namespace common
