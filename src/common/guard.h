// common/guard.h — the one permission check of every guarded action.
//
//   if (!common::permitted(*this, perm::EliminarUsuarios)) return;   // refusal already shown
#pragma once
#include "ui/form.h"

namespace common {

// Whether the session's user holds the permission; when not, shows perm::kRefusal.
bool permitted(ui::Form& form, int position);

}  // namespace common
