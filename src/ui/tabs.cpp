/*
 * Keeps a page control's active index and its list of sheets; each TabSheet adds itself to that
 * list when built and removes itself when destroyed. The index reaches the browser as the "act"
 * property and comes back as a value that is checked against the sheet count.
 */
#include "ui/tabs.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace ui {

Tabs::Tabs(Container& parent, std::string name) : Container(parent, std::move(name), "tabs") {}

TabSheet* Tabs::active() const {
  // Bounds are checked here because active_ starts at 0 even with no sheets, and destroying a
  // sheet does not adjust it, so it can point past the end.
  return active_ >= 0 && active_ < static_cast<int>(sheets_.size()) ? sheets_[active_] : nullptr;
}

void Tabs::setActiveIndex(int index) {
  if (index < 0 || index >= static_cast<int>(sheets_.size()) || index == active_) return;
  active_ = index;
  changed(kActive);
}

void Tabs::setActive(TabSheet& sheet) {
  auto it = std::find(sheets_.begin(), sheets_.end(), &sheet);
  if (it != sheets_.end()) setActiveIndex(static_cast<int>(it - sheets_.begin()));
}

void Tabs::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kActive) out["act"] = active_;
}

bool Tabs::checkValue(const nlohmann::json& value) const {
  return value.is_number_integer() && value.get<int>() >= 0 &&
         value.get<int>() < static_cast<int>(sheets_.size());
}

void Tabs::takeValue(const nlohmann::json& value) { active_ = value.get<int>(); }

bool Tabs::checkEvent(Event event, const nlohmann::json& args) const {
  return event == Event::Change || Widget::checkEvent(event, args);
}

TabSheet::TabSheet(Tabs& tabs, std::string name, std::string caption)
    : Captioned(tabs, std::move(name), "tab", std::move(caption)), tabs_(tabs) {
  tabs_.sheets_.push_back(this);
}

TabSheet::~TabSheet() { std::erase(tabs_.sheets_, this); }

}  // namespace ui
