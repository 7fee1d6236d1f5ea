// inventory/TFormularioEntradasForm.h — the editor of the entries of products (EP), opened from
// TListadoEntradasForm.
#pragma once
#include "inventory/movement_screen_editor.h"

class TFormularioEntradasForm : public inventory::MovementEditorScreen {
 public:
  explicit TFormularioEntradasForm(ui::Session& session);
};
