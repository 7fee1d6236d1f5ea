// ui/tabs.h — a page control and its sheets.
//
//   ui::Tabs pcDatos{*this, "pcDatos"};
//   ui::TabSheet tsGeneral{pcDatos, "tsGeneral", "General"};
//   ui::Edit eNombre{tsGeneral, "eNombre"};
//   pcDatos.setActive(tsGeneral);   tsFotos.hide();   // a hidden sheet loses its tab
#pragma once
#include <vector>

#include "ui/captioned.h"

namespace ui {

class TabSheet;

class Tabs : public Container {
 public:
  Tabs(Container& parent, std::string name);

  const std::vector<TabSheet*>& sheets() const { return sheets_; }
  int activeIndex() const { return active_; }
  // -1 when there are no sheets.
  TabSheet* active() const;
  void setActiveIndex(int index);
  void setActive(TabSheet& sheet);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkValue(const nlohmann::json& value) const override;
  void takeValue(const nlohmann::json& value) override;
  // The browser reports every switch at once, bound or not.
  bool checkEvent(Event event, const nlohmann::json& args) const override;

 private:
  friend class TabSheet;
  enum : std::uint32_t { kActive = kOwnFirst };
  std::vector<TabSheet*> sheets_;
  int active_ = 0;
};

class TabSheet : public Captioned<Container> {
 public:
  TabSheet(Tabs& tabs, std::string name, std::string caption = {});
  ~TabSheet() override;
  const Tabs& tabs() const { return tabs_; }

 private:
  Tabs& tabs_;
};

}  // namespace ui
