// common/screen_area.h — where list screens sit: the main window's page below its top bar.
#pragma once
#include "ui/form.h"

namespace common {

inline constexpr int kTopBarHeight = 72;

void fillBelowTopBar(ui::Form& form);

}  // namespace common
