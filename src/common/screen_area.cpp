/*
 * Places a form just below the top bar, at least 800 wide and 400 tall.
 */
#include "common/screen_area.h"

#include <algorithm>

#include "ui/session.h"

namespace common {

void fillBelowTopBar(ui::Form& form) {
  const ui::Session& s = form.session();
  form.setBounds(0, kTopBarHeight, std::max(s.pageWidth(), 800), std::max(s.pageHeight() - kTopBarHeight, 400));
}

}  // namespace common
