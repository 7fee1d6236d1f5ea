/*
 * Keeps a check box's state on the server. setChecked reports a change only when the value
 * differs, writeProps adds "chk" after the caption, and a browser value is accepted only as a JSON
 * boolean.
 */
#include "ui/check_box.h"

#include <nlohmann/json.hpp>

namespace ui {

CheckBox::CheckBox(Container& parent, std::string name, std::string caption)
    : Captioned(parent, std::move(name), "check", std::move(caption)) {}

void CheckBox::setChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  changed(kChecked);
}

void CheckBox::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Captioned::writeProps(out, props);
  if (props & kChecked) out["chk"] = checked_;
}

bool CheckBox::checkValue(const nlohmann::json& value) const { return value.is_boolean(); }

// Sets the field without calling changed(). It relies on checkValue having passed a boolean, since
// get<bool> throws otherwise.
void CheckBox::takeValue(const nlohmann::json& value) { checked_ = value.get<bool>(); }

}  // namespace ui
