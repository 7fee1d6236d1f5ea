// ui/key.h — the keys a screen can bind, on a form (key preview) or on one control.
// The browser reports only keys that have a handler, so typing stays local.
#pragma once
#include <optional>
#include <string_view>

namespace ui {

enum class Key { Esc, Enter, F2, F3, F4, F6, F7, Insert, Delete, Home, Period };

// The name used on the wire and by the browser ("Escape", "F6", ".").
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

}  // namespace ui
