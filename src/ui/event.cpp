/*
 * Maps each Event to its name on the wire and back through one shared table, so both directions
 * always agree.
 */
#include "ui/event.h"

#include <array>
#include <utility>

namespace ui {
namespace {

// The declared size must match the number of entries; lookups are linear scans.
constexpr std::array<std::pair<Event, std::string_view>, 13> kNames{{
    {Event::Click, "click"},
    {Event::DoubleClick, "dblclick"},
    {Event::Change, "change"},
    {Event::Enter, "enter"},
    {Event::Exit, "exit"},
    {Event::Key, "key"},
    {Event::Timer, "timer"},
    {Event::Load, "load"},
    {Event::Rows, "rows"},
    {Event::Sort, "sort"},
    {Event::Edit, "edit"},
    {Event::Upload, "upload"},
    {Event::Custom, "custom"},
}};

}  // namespace

std::string_view eventName(Event event) {
  for (const auto& [e, name] : kNames)
    if (e == event) return name;
  // An Event missing from the table yields an empty name.
  return {};
}

std::optional<Event> eventFromName(std::string_view name) {
  for (const auto& [e, n] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

}  // namespace ui
