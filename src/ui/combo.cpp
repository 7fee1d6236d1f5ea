/*
 * Keeps a drop-down's items, chosen index and text on the server. An empty list is a single shared
 * static, so items_ is never left unset. Each setter keeps index and text agreeing: a list-only
 * combo's text is an item or empty, and an editable combo's index is its text's position or -1.
 * Browser values are [index, text] pairs that checkValue validates before takeValue applies them.
 */
#include "ui/combo.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ui/session.h"

namespace ui {
namespace {

const Items& noItems() {
  // Built on first use and shared by every combo with no items.
  static const Items kEmpty = makeItems({});
  return kEmpty;
}

}  // namespace

Combo::Combo(Container& parent, std::string name, Mode mode)
    : Widget(parent, std::move(name), "combo"), items_(noItems()), mode_(mode) {}

void Combo::setItems(std::vector<std::string> items) { setItems(makeItems(std::move(items))); }

void Combo::setItems(Items items) {
  items_ = items ? std::move(items) : noItems();
  changed(kItems);
  // New items drop a list-only choice. An editable combo keeps its text and looks it up again:
  // "Cali" at position 3 of the new list gives index 3, otherwise -1.
  if (mode_ == ListOnly) {
    index_ = -1;
    text_.clear();
  } else {
    index_ = indexOf(text_);
  }
  changed(kValue);
}

void Combo::addItem(std::string item) {
  // Copies the list and builds new Items instead of changing the shared one in place; index and
  // text stay as they were.
  auto copy = *items_;
  copy.push_back(std::move(item));
  items_ = makeItems(std::move(copy));
  changed(kItems);
}

void Combo::clear() {
  items_ = noItems();
  index_ = -1;
  text_.clear();
  changed(kItems | kValue);
}

int Combo::indexOf(const std::string& text) const {
  auto it = std::find(items_->begin(), items_->end(), text);
  return it == items_->end() ? -1 : static_cast<int>(it - items_->begin());
}

void Combo::setItemIndex(int index) {
  // Any index outside -1..count()-1 becomes -1, which also clears the text.
  if (index < -1 || index >= count()) index = -1;
  index_ = index;
  text_ = index < 0 ? std::string() : (*items_)[index];
  changed(kValue);
}

void Combo::setText(std::string text) {
  int index = indexOf(text);
  // In a list-only combo, a text that is not an item is cleared and the index becomes -1.
  if (mode_ == ListOnly && index < 0) text.clear();
  index_ = index;
  text_ = std::move(text);
  changed(kValue);
}

void Combo::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kItems) {
    out["items"] = *items_;
    out["lo"] = mode_ == ListOnly;
  }
  if (props & kValue) {
    out["idx"] = index_;
    out["text"] = text_;
  }
}

bool Combo::checkValue(const nlohmann::json& value) const {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
      !value[1].is_string())
    return false;
  int index = value[0].get<int>();
  const auto& text = value[1].get_ref<const std::string&>();
  // The bound is checked against the current items, so takeValue's (*items_)[index] stays in
  // range; the text must also pass the app's takesText.
  return index >= -1 && index < count() && session().app().takesText(text);
}

void Combo::takeValue(const nlohmann::json& value) {
  int index = value[0].get<int>();
  // In a list-only combo the index decides, even when it is -1. In an editable one only an index
  // of 0 or more decides; otherwise the typed text is kept and looked up. Neither path calls
  // changed().
  if (mode_ == ListOnly || index >= 0) {
    // The item list is the truth for what a chosen index means.
    index_ = index;
    text_ = index < 0 ? std::string() : (*items_)[index];
  } else {
    text_ = value[1].get<std::string>();
    index_ = indexOf(text_);
  }
}

}  // namespace ui
