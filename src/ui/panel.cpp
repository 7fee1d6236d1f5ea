/*
 * Constructs a plain container of kind "panel", a protected variant that lets subclasses set their
 * own kind, and a captioned group box.
 */
#include "ui/panel.h"

namespace ui {

Panel::Panel(Container& parent, std::string name) : Container(parent, std::move(name), "panel") {}

Panel::Panel(Container& parent, std::string name, const char* kind)
    : Container(parent, std::move(name), kind) {}

GroupBox::GroupBox(Container& parent, std::string name, std::string caption)
    : Captioned(parent, std::move(name), "group", std::move(caption)) {}

}  // namespace ui
