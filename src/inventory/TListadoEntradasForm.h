// inventory/TListadoEntradasForm.h — "Administración de entradas de productos": the entries of products (EP) of
// the user's company and branch; opens TFormularioEntradasForm.
#pragma once
#include "inventory/movement_screen_list.h"

class TListadoEntradasForm : public inventory::MovementListScreen {
 public:
  explicit TListadoEntradasForm(ui::Session& session);
};
