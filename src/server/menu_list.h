// server/menu_list.h — what both menu windows do with their list: fill it from a module's
// entries and size the window to them.
#pragma once
#include "server/module_menus.h"
#include "ui/ui.h"

namespace server {

void fillMenu(ui::Form& window, ui::ListBox& list, ui::Timer& autoClose, const MenuModule& module, int left, int top);

}  // namespace server
