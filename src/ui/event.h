// ui/event.h — the events a control can raise, with their names on the wire.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {

enum class Event : std::uint8_t {
  Click,
  DoubleClick,
  Change,
  Enter,   // focus gained
  Exit,    // focus lost; carries the edited value
  Key,
  Timer,
  Load,    // a URL frame finished loading
  Rows,    // a grid asks for a window of rows
  Sort,    // a grid header was clicked
  Edit,    // a grid cell was edited
  Upload,  // a file arrived
  Custom,  // a named event from a script of an HTML frame
};

std::string_view eventName(Event event);
std::optional<Event> eventFromName(std::string_view name);

}  // namespace ui
