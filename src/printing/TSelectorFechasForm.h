// printing/TSelectorFechasForm.h — "Seleccionar rango de fechas": today, this week, this month
// or two dates of one's own, handed to the screen that opened it.
//
//   session.form<TSelectorFechasForm>().abrir("CarteraPendiente", [this](auto desde, auto hasta) {
//     dateDesde.setDate(desde);
//     dateHasta.setDate(hasta);
//     tRefrescar.setEnabled(true);
//   });
#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "ui/ui.h"

class TSelectorFechasForm : public ui::Form {
 public:
  using Eleccion = std::function<void(std::chrono::year_month_day desde, std::chrono::year_month_day hasta)>;
  // What "today" is; the server's local date unless a test fixes it.
  using Reloj = std::function<std::chrono::year_month_day()>;

  explicit TSelectorFechasForm(ui::Session& session);
  // opener names the screen that receives the range ("CarteraPendiente"); alElegir runs once a
  // range is chosen, after the dialog closed. Esc closes it without a range.
  void abrir(std::string opener, Eleccion alElegir, Reloj hoy = {});
  const std::string& opener() const { return opener_; }

  ui::Button botonHoy{*this, "botonHoy", "Hoy"};
  ui::Button botonSemana{*this, "botonSemana", "Esta semana"};
  ui::Button botonMes{*this, "botonMes", "Este mes"};
  ui::Button botonPersonalizar{*this, "botonPersonalizar", "Personalizar fechas"};
  ui::Label labelDesde{*this, "labelDesde", "Desde:"};
  ui::DateBox dateDesde{*this, "dateDesde"};
  ui::Label labelHasta{*this, "labelHasta", "Hasta:"};
  ui::DateBox dateHasta{*this, "dateHasta"};
  ui::Button botonAplicar{*this, "botonAplicar", "Aplicar"};

 private:
  void botonPersonalizarClick();
  void botonAplicarClick();
  void mostrarFechas(bool visibles);
  void elegir(std::chrono::year_month_day desde, std::chrono::year_month_day hasta);

  std::string opener_;
  Eleccion alElegir_;
  Reloj hoy_;
};
