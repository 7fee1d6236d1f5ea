// server/TSeleccionEmpresaForm.h — chooses the session's company; the branch choice follows.
#pragma once
#include "ui/ui.h"

class TSeleccionEmpresaForm : public ui::Form {
 public:
  explicit TSeleccionEmpresaForm(ui::Session& session);

  ui::Combo cEmpresas{*this, "cEmpresas"};
  ui::Button bSeleccionar{*this, "bSeleccionar", "Seleccionar"};

 private:
  void llenar();
  void bSeleccionarClick();
};
