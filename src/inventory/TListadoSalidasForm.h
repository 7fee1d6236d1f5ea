// inventory/TListadoSalidasForm.h — "Administración de salidas de productos": the exits of products (SP) of
// the user's company and branch; opens TFormularioSalidasForm.
#pragma once
#include "inventory/movement_screen_list.h"

class TListadoSalidasForm : public inventory::MovementListScreen {
 public:
  explicit TListadoSalidasForm(ui::Session& session);
};
