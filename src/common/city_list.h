// common/city_list.h — the Colombian municipalities offered by every city box, in order.
//
//   for (const std::string& city : common::cityList()) combo.add(city);   // "ABEJORRAL - Antioquia"
//
// Each item is "<MUNICIPALITY> - <Department>": the municipality in upper case without accents,
// the department in mixed case without accents, "?" for Ü, the item cut to its department's
// first 50 characters. Built once from the national list compiled into the program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace common {

const std::vector<std::string>& cityList();

// The placeholder most city boxes show before the first item.
inline constexpr std::string_view kCityPlaceholder = "Ciudad";

}  // namespace common
