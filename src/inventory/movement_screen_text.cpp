/*
 * Formats money and quantities for the movement screens with the shared cell formatter, and puts
 * the "Seleccione" placeholder first in choice lists.
 */
#include "inventory/movement_screen_text.h"

#include "ui/cell.h"

namespace inventory {

std::string money(double value) { return ui::formatCell(value, kMoneyFormat); }

std::string quantity(double value) { return ui::formatCell(value, kQuantityFormat); }

std::vector<std::string> withSeleccione(std::vector<std::string> items) {
  items.insert(items.begin(), "Seleccione");
  return items;
}

}  // namespace inventory
