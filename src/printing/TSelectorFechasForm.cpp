/*
 * A modal dialog that picks a date range. Three buttons compute today, this week or this month
 * from the clock given to abrir. "Personalizar" reveals two date boxes and an apply button. Any
 * choice closes the dialog and then hands both dates to the callback.
 */
#include "printing/TSelectorFechasForm.h"

#include "common/date_text.h"
#include "printing/date_ranges.h"

namespace {
// The form is 150 px tall with only the preset buttons, and 350 px when the date fields are shown.
constexpr int kAncho = 460;
constexpr int kAlto = 150;
constexpr int kAltoConFechas = 350;
}  // namespace

TSelectorFechasForm::TSelectorFechasForm(ui::Session& session) : ui::Form(session) {
  setCaption("Seleccionar rango de fechas");
  setModal(true);
  int left = 12;
  for (ui::Button* boton : {&botonHoy, &botonSemana, &botonMes, &botonPersonalizar}) {
    boton->setBounds(left, 20, 100, 64);
    left += 110;
  }
  labelDesde.setBounds(12, 124, 80, 24);
  dateDesde.setBounds(96, 120, 160, 28);
  labelHasta.setBounds(12, 164, 80, 24);
  dateHasta.setBounds(96, 160, 160, 28);
  botonAplicar.setBounds(96, 208, 160, 32);
  // Turns a date_ranges function into a click handler. The handler reads today from hoy_ at click
  // time, so it uses the clock set by the latest abrir.
  auto rango = [this](printing::DateRange (*de)(std::chrono::year_month_day)) {
    return [this, de] {
      printing::DateRange r = de(hoy_());
      elegir(r.desde, r.hasta);
    };
  };
  botonHoy.onClick(rango(printing::today));
  botonSemana.onClick(rango(printing::thisWeek));
  botonMes.onClick(rango(printing::thisMonth));
  botonPersonalizar.onClick([this] { botonPersonalizarClick(); });
  botonAplicar.onClick([this] { botonAplicarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TSelectorFechasForm::abrir(std::string opener, Eleccion alElegir, Reloj hoy) {
  opener_ = std::move(opener);
  alElegir_ = std::move(alElegir);
  // An empty clock falls back to common::today. Both date boxes start on that day.
  hoy_ = hoy ? std::move(hoy) : Reloj(common::today);
  dateDesde.setDate(hoy_());
  dateHasta.setDate(hoy_());
  // Every opening starts with the date fields hidden, even if the previous one showed them.
  mostrarFechas(false);
  show();
}

void TSelectorFechasForm::mostrarFechas(bool visibles) {
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{&labelDesde, &dateDesde, &labelHasta, &dateHasta,
                                                          &botonAplicar})
    w->setVisible(visibles);
  setBounds(-1, -1, kAncho, visibles ? kAltoConFechas : kAlto);
}

void TSelectorFechasForm::botonPersonalizarClick() {
  mostrarFechas(true);
  dateDesde.focus();
}

void TSelectorFechasForm::botonAplicarClick() {
  auto desde = dateDesde.date();
  auto hasta = dateHasta.date();
  // If either box lacks a valid date, the dialog shows the error and stays open.
  if (!desde || !hasta) return ui::error(*this, "Digite una fecha válida en el formato dd/mm/aaaa.");
  elegir(*desde, *hasta);
}

void TSelectorFechasForm::elegir(std::chrono::year_month_day desde, std::chrono::year_month_day hasta) {
  // Closing comes first, so the callback runs after the dialog has closed.
  close();
  if (alElegir_) alElegir_(desde, hasta);
}
