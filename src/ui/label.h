// ui/label.h — a text label; clickable when a click handler is bound.
#pragma once
#include "ui/widget.h"

namespace ui {

class Label : public Widget {
 public:
  Label(Container& parent, std::string name, std::string caption = {});
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  void writeProps(nlohmann::json& out, std::uint32_t props) const override;

 private:
  enum : std::uint32_t { kCaption = kOwnFirst };
  std::string caption_;
};

}  // namespace ui
