// ui/button.h — a push button; setBusyText() names the mask shown while its click runs.
#pragma once
#include "ui/widget.h"

namespace ui {

class Button : public Widget {
 public:
  Button(Container& parent, std::string name, std::string caption = {});
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  void writeProps(nlohmann::json& out, std::uint32_t props) const override;

 private:
  enum : std::uint32_t { kCaption = kOwnFirst };
  std::string caption_;
};

}  // namespace ui
