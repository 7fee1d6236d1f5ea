// inventory/TFormularioSalidasForm.h — the editor of the exits of products (SP), opened from
// TListadoSalidasForm.
#pragma once
#include "inventory/movement_screen_editor.h"

class TFormularioSalidasForm : public inventory::MovementEditorScreen {
 public:
  explicit TFormularioSalidasForm(ui::Session& session);
};
