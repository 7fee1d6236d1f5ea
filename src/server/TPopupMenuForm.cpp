/*
 * Drops a module's menu under its top-bar label. abrir first closes this menu and any open
 * second-level menu, then fills the list. An entry with a submenu opens TSubPopupMenuForm 299
 * pixels to the right; any other entry closes the menu and runs its choice.
 */
#include "server/TPopupMenuForm.h"

#include "server/TSubPopupMenuForm.h"
#include "server/menu_list.h"

namespace {
constexpr int kTop = 35;
// Where the second-level menus open, by module.
int subMenuTop(std::string_view modulo) { return modulo == "Compras" ? 270 : modulo == "Ventas" ? 290 : 107; }
}  // namespace

TPopupMenuForm::TPopupMenuForm(ui::Session& session) : ui::Form(session) {
  server::prepareMenu(*this, pMenu, [this] { pMenuChange(); });
  tCierra.onTimer([this] {
    // Disarmed before closing so it fires once.
    tCierra.setEnabled(false);
    close();
  });
}

void TPopupMenuForm::abrir(std::string_view modulo, int left) {
  close();
  if (auto* sub = session().find<TSubPopupMenuForm>()) sub->close();
  modulo_ = &server::menuModule(modulo);
  left_ = left;
  server::fillMenu(*this, pMenu, tCierra, *modulo_, left, kTop);
}

void TPopupMenuForm::pMenuChange() {
  const server::MenuEntry* entry = server::selectedEntry(modulo_, pMenu);
  if (!entry) return;
  if (!entry->submenu.empty())
    return session().form<TSubPopupMenuForm>().abrir(entry->submenu, left_ + 299, subMenuTop(entry->submenu));
  close();
  server::choose(*this, *entry);
}
