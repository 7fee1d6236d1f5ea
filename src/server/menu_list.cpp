#include "server/menu_list.h"

namespace server {

void fillMenu(ui::Form& window, ui::ListBox& list, ui::Timer& autoClose, const MenuModule& module, int left, int top) {
  std::vector<std::string> captions;
  for (const MenuEntry& entry : module.entradas) captions.emplace_back(entry.caption);
  list.setItems(std::move(captions));
  list.setSelected({});
  int height = static_cast<int>(module.entradas.size()) * module.alto;
  window.setBounds(left, top, module.ancho, height);
  list.setBounds(0, 0, module.ancho, height);
  autoClose.setEnabled(module.cierreMs > 0);
  if (module.cierreMs > 0) autoClose.setInterval(std::chrono::milliseconds(module.cierreMs));
  window.show();
  if (module.cierreMs > 0) autoClose.restart();
}

}  // namespace server
