// ui/request_json.h — reading a browser request's JSON text with a bound on nesting.
//
//   json body = ui::parseRequest(text, app.maxJsonDepth);
//   if (body.is_discarded()) ...   // not JSON, or nested deeper than allowed
//
// Deep values are refused while parsing, so nothing downstream (dump, copy, compare, all
// recursive) ever meets them.
#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace ui {

// The value, or a discarded value when the text is not JSON or nests beyond maxDepth.
nlohmann::json parseRequest(std::string_view text, int maxDepth);

}  // namespace ui
