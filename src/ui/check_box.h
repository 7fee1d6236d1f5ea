// ui/check_box.h — a check box with its caption.
#pragma once
#include "ui/captioned.h"

namespace ui {

class CheckBox : public Captioned<Widget> {
 public:
  CheckBox(Container& parent, std::string name, std::string caption = {});
  bool checked() const { return checked_; }
  void setChecked(bool checked);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkValue(const nlohmann::json& value) const override;
  void takeValue(const nlohmann::json& value) override;

 private:
  // The checked bit comes right after the caption's, so both properties fit in one mask.
  enum : std::uint32_t { kChecked = kCaptionNext };
  // Unchecked until setChecked or a browser value sets it.
  bool checked_ = false;
};

}  // namespace ui
