// treasury/TCarteraPendienteForm.h — "Cartera que vence esta semana": receivables and payables
// falling due in a range of dates, the current week at first. After login it shows itself only
// when something falls due; from the menu it always does.
//
//   treasury::abrirCarteraPendiente(session, /*automatico=*/true);   // after login
#pragma once
#include <chrono>
#include <memory>

#include "treasury/open_items.h"
#include "ui/ui.h"

namespace common {
class QuerySource;
}

class TCarteraPendienteForm : public ui::Form {
 public:
  explicit TCarteraPendienteForm(ui::Session& session);
  // automatico: the window after login (vModoCartera "Automatico"), which stays closed when
  // nothing falls due and without permission; otherwise the menu's ("Manual").
  void abrir(bool automatico);

  ui::Label labelTitulo{*this, "labelTitulo", "Cartera que vence esta semana"};
  ui::Label labelDesde{*this, "labelDesde", "Desde:"};
  ui::DateBox dateDesde{*this, "dateDesde"};
  ui::Label labelHasta{*this, "labelHasta", "Hasta:"};
  ui::DateBox dateHasta{*this, "dateHasta"};
  ui::Button botonRango{*this, "botonRango", "Opciones de rango de fechas"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Tabs pcCartera{*this, "pcCartera"};
  ui::TabSheet tsCobrar{pcCartera, "tsCobrar", "Cuentas por cobrar CXC"};
  ui::Grid gCobrar{tsCobrar, "gCobrar"};
  ui::TabSheet tsPagar{pcCartera, "tsPagar", "Cuentas por pagar CXP"};
  ui::Grid gPagar{tsPagar, "gPagar"};

  // What "today" is; the server's date unless a test fixes it.
  void setHoy(std::function<std::chrono::year_month_day()> hoy) { hoy_ = std::move(hoy); }

 private:
  void botonRangoClick();
  void calcular(bool automatico);
  std::size_t llenar(ui::Grid& grid, treasury::Side side, const treasury::OpenItemsFilter& filter);
  void salir();
  void layout();

  std::function<std::chrono::year_month_day()> hoy_;
};

namespace treasury {
void abrirCarteraPendiente(ui::Session& session, bool automatico);
}  // namespace treasury
