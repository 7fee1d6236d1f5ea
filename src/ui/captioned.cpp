/*
 * Keeps a control's caption and adds it to the properties sent to the browser. setCaption marks
 * only the caption bit as changed, and writeProps writes the base properties first, then "cap"
 * when that bit is asked for.
 */
#include "ui/captioned.h"

#include <nlohmann/json.hpp>

#include "ui/panel.h"

namespace ui {

template <class Base>
Captioned<Base>::Captioned(Container& parent, std::string name, const char* kind, std::string caption)
    : Base(parent, std::move(name), kind), caption_(std::move(caption)) {}

template <class Base>
void Captioned<Base>::setCaption(std::string caption) {
  // An equal caption returns early, so no change is reported.
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  this->changed(kCaption);
}

template <class Base>
void Captioned<Base>::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Base::writeProps(out, props);
  if (props & kCaption) out["cap"] = caption_;
}

// The template body lives in this file, so only these three bases link.
template class Captioned<Widget>;
template class Captioned<Container>;
template class Captioned<Panel>;

}  // namespace ui
