#include "ui/panel.h"

#include <nlohmann/json.hpp>

namespace ui {

Panel::Panel(Container& parent, std::string name) : Container(parent, std::move(name), "panel") {}

Panel::Panel(Container& parent, std::string name, const char* kind)
    : Container(parent, std::move(name), kind) {}

GroupBox::GroupBox(Container& parent, std::string name, std::string caption)
    : Panel(parent, std::move(name), "group"), caption_(std::move(caption)) {}

void GroupBox::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed(kCaption);
}

void GroupBox::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kCaption) out["cap"] = caption_;
}

}  // namespace ui
