// ui/panel.h — containers: a plain panel and a group box with a caption.
//
//   ui::GroupBox gOpciones{*this, "gOpciones", "Opciones"};
//   ui::Edit eValor{gOpciones, "eValor"};   // placed inside the group
#pragma once
#include "ui/captioned.h"

namespace ui {

class Panel : public Container {
 public:
  Panel(Container& parent, std::string name);

 protected:
  Panel(Container& parent, std::string name, const char* kind);
};

class GroupBox : public Captioned<Panel> {
 public:
  GroupBox(Container& parent, std::string name, std::string caption = {});
};

}  // namespace ui
