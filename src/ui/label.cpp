/*
 * Builds a captioned widget of kind "label" with its starting caption.
 */
#include "ui/label.h"

namespace ui {

Label::Label(Container& parent, std::string name, std::string caption)
    : Captioned(parent, std::move(name), "label", std::move(caption)) {}

}  // namespace ui
