// ui/button.h — a push button; setBusyText() names the mask shown while its click runs.
#pragma once
#include "ui/captioned.h"

namespace ui {

class Button : public Captioned<Widget> {
 public:
  Button(Container& parent, std::string name, std::string caption = {});
};

}  // namespace ui
