/*
 * Lays buttons out in a row or a column at fixed steps.
 */
#include "common/toolbar.h"

namespace common {

int placeToolbar(std::initializer_list<ui::Button*> buttons, int top, int left) {
  for (ui::Button* b : buttons) {
    b->setBounds(left, top, 118, kToolbarHeight);
    // The step of 122 is the 118 width plus a 4 gap.
    left += 122;
  }
  return left;
}

void placeSidePanel(std::initializer_list<ui::Button*> buttons, int top) {
  for (ui::Button* b : buttons) {
    b->setBounds(8, top, 184, 36);
    top += 44;
  }
}

}  // namespace common
