// ui/check_box.h — a check box with its caption.
#pragma once
#include "ui/widget.h"

namespace ui {

class CheckBox : public Widget {
 public:
  CheckBox(Container& parent, std::string name, std::string caption = {});
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  bool checked() const { return checked_; }
  void setChecked(bool checked);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkValue(const nlohmann::json& value) const override;
  void takeValue(const nlohmann::json& value) override;

 private:
  enum : std::uint32_t { kCaption = kOwnFirst, kChecked = kOwnFirst << 1 };
  std::string caption_;
  bool checked_ = false;
};

}  // namespace ui
