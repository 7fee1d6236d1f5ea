// ui/captioned.h — the caption a control shows (button, label, check box, group box, tab sheet,
// upload button): kept on the server and sent to the browser when it changes.
//
//   class Button : public Captioned<Widget> { ... };
//   bButton.setCaption("Guardar datos");
#pragma once
#include <cstdint>
#include <string>

#include "ui/widget.h"

namespace ui {

template <class Base>
class Captioned : public Base {
 public:
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  void writeProps(nlohmann::json& out, std::uint32_t props) const override;

 protected:
  Captioned(Container& parent, std::string name, const char* kind, std::string caption);
  // The caption's property; subclasses number theirs from kCaptionNext.
  static constexpr std::uint32_t kCaption = Widget::kOwnFirst;
  static constexpr std::uint32_t kCaptionNext = Widget::kOwnFirst << 1;

 private:
  std::string caption_;
};

// Defined for Widget, Container and Panel in captioned.cpp.

}  // namespace ui
