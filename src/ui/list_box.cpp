/*
 * Holds a shared item list and a sorted, duplicate-free list of chosen indexes. Changes made by
 * the server go through setItems and setSelected, which normalize the input and mark properties to
 * send. The browser's choice comes through checkValue and then takeValue, which relies on that
 * check having passed.
 */
#include "ui/list_box.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace ui {

ListBox::ListBox(Container& parent, std::string name, Mode mode)
    : Widget(parent, std::move(name), "list"), items_(makeItems({})), mode_(mode) {}

void ListBox::setItems(std::vector<std::string> items) { setItems(makeItems(std::move(items))); }

void ListBox::setItems(Items items) {
  // A null list becomes an empty one, so items_ always points at a list for count() and items();
  // the selection is cleared because old indexes may not fit the new items.
  items_ = items ? std::move(items) : makeItems({});
  selected_.clear();
  changed(kItems | kSelection);
}

void ListBox::setItemIndex(int index) {
  setSelected(index < 0 ? std::vector<int>{} : std::vector<int>{index});
}

void ListBox::setSelected(std::vector<int> indexes) {
  // With 5 items, {3, -1, 3, 9, 1} becomes {1, 3} after filtering, sorting and dropping
  // duplicates, and {1} in Single mode.
  std::erase_if(indexes, [&](int i) { return i < 0 || i >= count(); });
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  if (mode_ == Single && indexes.size() > 1) indexes.resize(1);
  selected_ = std::move(indexes);
  changed(kSelection);
}

bool ListBox::isSelected(int index) const {
  // Binary search depends on selected_ staying sorted, which both setSelected and takeValue keep.
  return std::binary_search(selected_.begin(), selected_.end(), index);
}

void ListBox::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kItems) {
    out["items"] = *items_;
    out["multi"] = mode_ == Multi;
  }
  if (props & kSelection) out["sel"] = selected_;
}

bool ListBox::checkValue(const nlohmann::json& value) const {
  if (!value.is_array() || (mode_ == Single && value.size() > 1)) return false;
  return std::all_of(value.begin(), value.end(), [&](const nlohmann::json& v) {
    return v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < count();
  });
}

void ListBox::takeValue(const nlohmann::json& value) {
  // Range and count were already checked in checkValue; sorting and dropping duplicates keep the
  // order isSelected needs.
  std::vector<int> indexes = value.get<std::vector<int>>();
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  selected_ = std::move(indexes);
}

}  // namespace ui
