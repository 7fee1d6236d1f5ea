/*
 * Builds a push button as a captioned widget of kind "button".
 */
#include "ui/button.h"

namespace ui {

Button::Button(Container& parent, std::string name, std::string caption)
    : Captioned(parent, std::move(name), "button", std::move(caption)) {}

}  // namespace ui
