#include "ui/button.h"

#include <nlohmann/json.hpp>

namespace ui {

Button::Button(Container& parent, std::string name, std::string caption)
    : Widget(parent, std::move(name), "button"), caption_(std::move(caption)) {}

void Button::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed(kCaption);
}

void Button::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kCaption) out["cap"] = caption_;
}

}  // namespace ui
