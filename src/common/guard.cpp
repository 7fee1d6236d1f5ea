/*
 * Checks one permission position against the session's permission string, and shows the shared
 * refusal on the form when it is denied.
 */
#include "common/guard.h"

#include "common/permissions.h"
#include "common/session_context.h"
#include "ui/message.h"

namespace common {

bool permitted(ui::Form& form, int position) {
  if (perm::allowed(context(form.session()).vPermisos, position)) return true;
  ui::message(form, std::string(perm::kRefusal));
  return false;
}

}  // namespace common
