/*
 * Second-level menu. abrir closes any earlier showing, keeps the chosen module and fills the list
 * at the given position. A choice closes this menu and the first-level one before running the
 * entry, and the timer closes both when no choice comes.
 */
#include "server/TSubPopupMenuForm.h"

#include "server/TPopupMenuForm.h"
#include "server/menu_list.h"

TSubPopupMenuForm::TSubPopupMenuForm(ui::Session& session) : ui::Form(session) {
  server::prepareMenu(*this, pMenu, [this] { pMenuChange(); });
  // Without a choice both menus go.
  tCierra.onTimer([this] {
    tCierra.setEnabled(false);
    close();
    if (auto* menu = this->session().find<TPopupMenuForm>()) menu->close();
  });
}

void TSubPopupMenuForm::abrir(std::string_view modulo, int left, int top) {
  close();
  modulo_ = &server::subMenuModule(modulo);
  server::fillMenu(*this, pMenu, tCierra, *modulo_, left, top);
}

void TSubPopupMenuForm::pMenuChange() {
  const server::MenuEntry* entry = server::selectedEntry(modulo_, pMenu);
  // A change that selects no entry keeps both menus open.
  if (!entry) return;
  close();
  if (auto* menu = session().find<TPopupMenuForm>()) menu->close();
  server::choose(*this, *entry);
}
