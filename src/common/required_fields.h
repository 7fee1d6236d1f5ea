// common/required_fields.h — the check every editor makes before saving: each empty required
// field turns red and shows its message, all of them, in the form's order.
//
//   if (common::reportMissing(*this, {{&eNombre, eNombre.text().empty(), "El nombre es obligatorio."}}))
//     return;
#pragma once
#include <initializer_list>
#include <string_view>

#include "ui/form.h"

namespace common {

struct Required {
  ui::Widget* widget;
  bool empty;
  std::string_view message;  // shown after "ERROR: "
};

// True when any field was empty; fields that are filled get their normal colour back.
bool reportMissing(ui::Form& form, std::initializer_list<Required> fields);

}  // namespace common
