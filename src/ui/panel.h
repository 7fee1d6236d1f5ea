// ui/panel.h — containers: a plain panel and a group box with a caption.
//
//   ui::GroupBox gOpciones{*this, "gOpciones", "Opciones"};
//   ui::Edit eValor{gOpciones, "eValor"};   // placed inside the group
#pragma once
#include "ui/widget.h"

namespace ui {

class Panel : public Container {
 public:
  Panel(Container& parent, std::string name);

 protected:
  Panel(Container& parent, std::string name, const char* kind);
};

class GroupBox : public Panel {
 public:
  GroupBox(Container& parent, std::string name, std::string caption = {});
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  void writeProps(nlohmann::json& out, std::uint32_t props) const override;

 private:
  enum : std::uint32_t { kCaption = kOwnFirst };
  std::string caption_;
};

}  // namespace ui
