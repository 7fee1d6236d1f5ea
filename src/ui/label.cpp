#include "ui/label.h"

#include <nlohmann/json.hpp>

namespace ui {

Label::Label(Container& parent, std::string name, std::string caption)
    : Widget(parent, std::move(name), "label"), caption_(std::move(caption)) {}

void Label::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed(kCaption);
}

void Label::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kCaption) out["cap"] = caption_;
}

}  // namespace ui
