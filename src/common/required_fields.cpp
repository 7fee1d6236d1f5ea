/*
 * Colours each widget red or back to normal by its empty flag, reports every empty field's message
 * on the form, and returns whether any was empty.
 */
#include "common/required_fields.h"

#include "ui/message.h"

namespace common {

bool reportMissing(ui::Form& form, std::initializer_list<Required> fields) {
  bool missing = false;
  for (const Required& field : fields) {
    field.widget->setFontColor(field.empty ? "#c00000" : "");
    if (!field.empty) continue;
    ui::error(form, std::string(field.message));
    missing = true;
  }
  return missing;
}

}  // namespace common
