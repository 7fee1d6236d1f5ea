// server/menu_list.h — what both menu windows do with their list: set it up, fill it from a
// module's entries, size the window to them and tell which entry was chosen.
#pragma once
#include <functional>

#include "server/module_menus.h"
#include "ui/ui.h"

namespace server {

// A borderless window over the others whose list runs `chosen` when an entry is picked.
void prepareMenu(ui::Form& window, ui::ListBox& list, std::function<void()> chosen);

void fillMenu(ui::Form& window, ui::ListBox& list, ui::Timer& autoClose, const MenuModule& module, int left, int top);

// The entry of the list's selected row; null when none (or the module is not set).
const MenuEntry* selectedEntry(const MenuModule* module, const ui::ListBox& list);

}  // namespace server
