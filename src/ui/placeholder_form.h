// ui/placeholder_form.h — the page a session shows when the application opened no window.
#pragma once
#include "ui/form.h"
#include "ui/label.h"

namespace ui {

class PlaceholderForm : public Form {
 public:
  explicit PlaceholderForm(Session& session);

 private:
  Label kTitulo{*this, "kTitulo"};
};

}  // namespace ui
