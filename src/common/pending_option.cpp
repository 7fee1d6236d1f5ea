/*
 * Shows the informational message for options whose screen is not available yet.
 */
#include "common/pending_option.h"

#include "ui/message.h"

namespace common {

void pendingOption(ui::Form& form) { ui::info(form, "Esta opción estará disponible en una próxima versión."); }

}  // namespace common
