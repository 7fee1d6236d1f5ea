/*
 * Maps each bindable key to its wire name through one table searched linearly in both directions;
 * a name not in the table yields no key, and a key not in it yields an empty name.
 */
#include "ui/key.h"

#include <array>
#include <utility>

namespace ui {
namespace {

constexpr std::array<std::pair<Key, std::string_view>, 11> kNames{{
    {Key::Esc, "Escape"},
    {Key::Enter, "Enter"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::Insert, "Insert"},
    {Key::Delete, "Delete"},
    {Key::Home, "Home"},
    {Key::Period, "."},
}};

}  // namespace

std::string_view keyName(Key key) {
  for (const auto& [k, name] : kNames)
    if (k == key) return name;
  return {};
}

std::optional<Key> keyFromName(std::string_view name) {
  for (const auto& [k, n] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

}  // namespace ui
