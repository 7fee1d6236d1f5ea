#include "ui/request_json.h"

namespace ui {
namespace {

struct TooDeep {};

}  // namespace

nlohmann::json parseRequest(std::string_view text, int maxDepth) {
  auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    // Thrown, not returned: a false return would only drop the value and parse on.
    if (depth > maxDepth) throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text, limit, false);
  } catch (const TooDeep&) {
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
}

}  // namespace ui
