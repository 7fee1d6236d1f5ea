// server/TSeleccionSucursalForm.h — chooses the branch of the current company.
#pragma once
#include "ui/ui.h"

class TSeleccionSucursalForm : public ui::Form {
 public:
  explicit TSeleccionSucursalForm(ui::Session& session);

  ui::Combo cSucursales{*this, "cSucursales"};
  ui::Button bSeleccionar{*this, "bSeleccionar", "Seleccionar"};

 private:
  void llenar();
  void bSeleccionarClick();
};
