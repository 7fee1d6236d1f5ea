// inventory/TFormularioAjustesForm.h — the editor of the inventory adjustments (AJ), opened from
// TListadoAjustesForm.
#pragma once
#include "inventory/movement_screen_editor.h"

class TFormularioAjustesForm : public inventory::MovementEditorScreen {
 public:
  explicit TFormularioAjustesForm(ui::Session& session);
};
