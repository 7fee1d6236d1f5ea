// server/TSubPopupMenuForm.h — the second-level menu some entries open beside the first.
#pragma once
#include <string_view>

#include "server/module_menus.h"
#include "ui/ui.h"

class TSubPopupMenuForm : public ui::Form {
 public:
  explicit TSubPopupMenuForm(ui::Session& session);
  void abrir(std::string_view modulo, int left, int top);

  ui::ListBox pMenu{*this, "pMenu"};
  ui::Timer tCierra{*this, "tCierra", std::chrono::milliseconds(4000), ui::Timer::Disabled};

 private:
  void pMenuChange();

  const server::MenuModule* modulo_ = nullptr;
};
