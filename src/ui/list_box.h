// ui/list_box.h — list of items; single choice, or several with Ctrl+click when multi.
#pragma once
#include "ui/items.h"
#include "ui/widget.h"

namespace ui {

class ListBox : public Widget {
 public:
  enum Mode { Single, Multi };
  ListBox(Container& parent, std::string name, Mode mode = Single);

  void setItems(std::vector<std::string> items);
  void setItems(Items items);
  const std::vector<std::string>& items() const { return *items_; }
  int count() const { return static_cast<int>(items_->size()); }

  // The first chosen item, or -1.
  int itemIndex() const { return selected_.empty() ? -1 : selected_.front(); }
  void setItemIndex(int index);
  // Chosen items in ascending order.
  const std::vector<int>& selected() const { return selected_; }
  void setSelected(std::vector<int> indexes);
  bool isSelected(int index) const;

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkValue(const nlohmann::json& value) const override;
  void takeValue(const nlohmann::json& value) override;

 private:
  enum : std::uint32_t { kItems = kOwnFirst, kSelection = kOwnFirst << 1 };
  Items items_;
  std::vector<int> selected_;
  Mode mode_;
};

}  // namespace ui
