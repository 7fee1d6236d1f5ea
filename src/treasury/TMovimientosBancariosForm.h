// treasury/TMovimientosBancariosForm.h — "Movimientos bancarios": the movements of one bank
// account as its last rebuild left them, by date and time, with their export.
#pragma once
#include <chrono>
#include <string>

#include "ui/ui.h"

class TMovimientosBancariosForm : public ui::Form {
 public:
  explicit TMovimientosBancariosForm(ui::Session& session);
  // cuenta: the account's text (treasury::accountText); titulo heads the window.
  void abrir(const std::string& cuenta, const std::string& titulo);

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Button bExportar{*this, "bExportar", "Exportar movimientos bancarios a Excel"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gMovimientos{*this, "gMovimientos"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(1000), ui::Timer::Disabled};

 private:
  void tActivaTimer();
  void bExportarClick();
  void layout();

  std::string cuenta_;
};
