/*
 * Helpers shared by the menu windows. prepareMenu wires the window and list once, fillMenu
 * refills, sizes and shows them for one module, and selectedEntry maps the list's current row back
 * to that module's entry.
 */
#include "server/menu_list.h"

namespace server {

void prepareMenu(ui::Form& window, ui::ListBox& list, std::function<void()> chosen) {
  window.setBorderless(true);
  window.setOnTop(true);
  list.setFontSize(12);
  list.setBusyText("Cargando módulo solicitado...");
  list.onChange(std::move(chosen));
}

void fillMenu(ui::Form& window, ui::ListBox& list, ui::Timer& autoClose, const MenuModule& module, int left, int top) {
  std::vector<std::string> captions;
  for (const MenuEntry& entry : module.entradas) captions.emplace_back(entry.caption);
  list.setItems(std::move(captions));
  list.setSelected({});
  // The window is exactly as tall as its rows: 3 entries at row height 28 give 84. The close timer
  // is enabled only for a positive cierreMs and is restarted after show().
  int height = static_cast<int>(module.entradas.size()) * module.alto;
  window.setBounds(left, top, module.ancho, height);
  list.setBounds(0, 0, module.ancho, height);
  autoClose.setEnabled(module.cierreMs > 0);
  if (module.cierreMs > 0) autoClose.setInterval(std::chrono::milliseconds(module.cierreMs));
  window.show();
  if (module.cierreMs > 0) autoClose.restart();
}

const MenuEntry* selectedEntry(const MenuModule* module, const ui::ListBox& list) {
  int index = list.itemIndex();
  // Guards a missing module and any row outside the entry range, so the pointer returned is always
  // into module->entradas.
  if (!module || index < 0 || index >= static_cast<int>(module->entradas.size())) return nullptr;
  return &module->entradas[index];
}

}  // namespace server
