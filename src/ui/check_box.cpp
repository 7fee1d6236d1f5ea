#include "ui/check_box.h"

#include <nlohmann/json.hpp>

namespace ui {

CheckBox::CheckBox(Container& parent, std::string name, std::string caption)
    : Widget(parent, std::move(name), "check"), caption_(std::move(caption)) {}

void CheckBox::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed(kCaption);
}

void CheckBox::setChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  changed(kChecked);
}

void CheckBox::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kCaption) out["cap"] = caption_;
  if (props & kChecked) out["chk"] = checked_;
}

bool CheckBox::checkValue(const nlohmann::json& value) const { return value.is_boolean(); }

void CheckBox::takeValue(const nlohmann::json& value) { checked_ = value.get<bool>(); }

}  // namespace ui
