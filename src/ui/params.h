// ui/params.h — reading the browser's JSON: counts and the string parameters of named events.
// Internal to ui/.
#pragma once
#include <nlohmann/json.hpp>

#include "ui/form.h"

namespace ui {

// A whole number >= 0, whether the JSON came typed as signed or unsigned.
inline bool isCount(const nlohmann::json& value) {
  return value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

// Whether the event's parameters, if any, are an object of plain values (text, number, yes/no,
// null): what a script may pass, and all paramsOf can turn into text.
inline bool scalarParams(const nlohmann::json& event) {
  auto it = event.find("params");
  if (it == event.end()) return true;
  if (!it->is_object()) return false;
  for (const auto& [name, value] : it->items())
    if (value.is_structured()) return false;
  return true;
}

// Only for events whose parameters passed scalarParams.
inline Params paramsOf(const nlohmann::json& event) {
  Params params;
  auto it = event.find("params");
  if (it == event.end() || !it->is_object()) return params;
  for (const auto& [name, value] : it->items())
    params[name] = value.is_string() ? value.get<std::string>() : value.dump();
  return params;
}

}  // namespace ui
