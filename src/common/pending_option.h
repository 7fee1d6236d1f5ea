// common/pending_option.h — what an option says while the screen it opens is not built yet.
//
//   if (!common::permitted(*this, perm::VerCrearProductos)) return;
//   return common::pendingOption(*this);
#pragma once
#include "ui/form.h"

namespace common {

// "INFORMACIÓN: Esta opción estará disponible en una próxima versión."
void pendingOption(ui::Form& form);

}  // namespace common
