// server/TPopupMenuForm.h — the menu a module label of the top bar drops under itself.
#pragma once
#include <string_view>

#include "server/module_menus.h"
#include "ui/ui.h"

class TPopupMenuForm : public ui::Form {
 public:
  explicit TPopupMenuForm(ui::Session& session);
  // Fills the menu for the module and shows it under the label at `left`.
  void abrir(std::string_view modulo, int left);
  const server::MenuModule* modulo() const { return modulo_; }

  ui::ListBox pMenu{*this, "pMenu"};
  ui::Timer tCierra{*this, "tCierra", std::chrono::milliseconds(4000), ui::Timer::Disabled};

 private:
  void pMenuChange();

  const server::MenuModule* modulo_ = nullptr;
  int left_ = 0;
};
