// server/TAuditoriaForm.h — the users' audit report: filters and the resulting trail.
#pragma once
#include "ui/ui.h"

class TAuditoriaForm : public ui::Form {
 public:
  explicit TAuditoriaForm(ui::Session& session);

  // bGenerarClick refuses to run unless both date boxes hold a date.
  ui::DateBox dateDesde{*this, "dateDesde"};
  ui::DateBox dateHasta{*this, "dateHasta"};
  ui::Edit editRegistroAfectado{*this, "editRegistroAfectado"};
  ui::Combo comboModuloAfectado{*this, "comboModuloAfectado"};
  ui::Combo comboUsuario{*this, "comboUsuario"};
  ui::Button bGenerar{*this, "bGenerar", "Generar informe"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo (Esc)"};
  ui::Grid gInforme{*this, "gInforme"};
  // onShow enables this timer and tCargarTimer disables it, so the load runs once per showing, 250
  // ms after the form appears.
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250)};

 private:
  void tCargarTimer();
  void bGenerarClick();
  void layout();
};
