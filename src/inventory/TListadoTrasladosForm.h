// inventory/TListadoTrasladosForm.h — "Administración de traslados de productos": the transfers between warehouses (TR) of
// the user's company and branch; opens TFormularioTrasladosForm.
#pragma once
#include "inventory/movement_screen_list.h"

class TListadoTrasladosForm : public inventory::MovementListScreen {
 public:
  explicit TListadoTrasladosForm(ui::Session& session);
};
