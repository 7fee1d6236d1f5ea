// ui/items.h — the item list of a combo or list box, shareable between sessions so a long
// fixed list (the city list) is held once per process.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace ui {

using Items = std::shared_ptr<const std::vector<std::string>>;

inline Items makeItems(std::vector<std::string> items) {
  return std::make_shared<const std::vector<std::string>>(std::move(items));
}

}  // namespace ui
