// ui/combo.h — drop-down list. List-only combos take only their items; editable ones also
// take text typed by hand. Long lists get type-ahead in the browser.
//
//   comboEstado.setItems({"Activo", "Inactivo"});
//   comboEstado.setItemIndex(0);
//   comboCiudad.setItems(ciudades);  // ui::Items shared by every session
#pragma once
#include "ui/items.h"
#include "ui/widget.h"

namespace ui {

class Combo : public Widget {
 public:
  enum Mode { ListOnly, Editable };
  Combo(Container& parent, std::string name, Mode mode = ListOnly);

  void setItems(std::vector<std::string> items);
  void setItems(Items items);
  void addItem(std::string item);
  // Removes every item and the text.
  void clear();
  const std::vector<std::string>& items() const { return *items_; }
  int count() const { return static_cast<int>(items_->size()); }

  // -1 when nothing (or, in an editable combo, a text not in the list) is chosen.
  int itemIndex() const { return index_; }
  void setItemIndex(int index);
  const std::string& text() const { return text_; }
  // Editable: any text. List-only: chooses the equal item, or nothing.
  void setText(std::string text);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkValue(const nlohmann::json& value) const override;
  void takeValue(const nlohmann::json& value) override;

 private:
  enum : std::uint32_t { kItems = kOwnFirst, kValue = kOwnFirst << 1 };
  int indexOf(const std::string& text) const;

  Items items_;
  std::string text_;
  int index_ = -1;
  Mode mode_;
};

}  // namespace ui
