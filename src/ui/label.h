// ui/label.h — a text label; clickable when a click handler is bound.
#pragma once
#include "ui/captioned.h"

namespace ui {

class Label : public Captioned<Widget> {
 public:
  Label(Container& parent, std::string name, std::string caption = {});
};

}  // namespace ui
