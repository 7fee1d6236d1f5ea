// inventory/TFormularioTrasladosForm.h — the editor of the transfers between warehouses (TR), opened from
// TListadoTrasladosForm.
#pragma once
#include "inventory/movement_screen_editor.h"

class TFormularioTrasladosForm : public inventory::MovementEditorScreen {
 public:
  explicit TFormularioTrasladosForm(ui::Session& session);
};
