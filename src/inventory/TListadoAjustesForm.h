// inventory/TListadoAjustesForm.h — "Administración de ajustes de inventario": the inventory adjustments (AJ) of
// the user's company and branch; opens TFormularioAjustesForm.
#pragma once
#include "inventory/movement_screen_list.h"

class TListadoAjustesForm : public inventory::MovementListScreen {
 public:
  explicit TListadoAjustesForm(ui::Session& session);
};
