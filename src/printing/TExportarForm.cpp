/*
 * A modal dialog with two format buttons and Cancel. abrir stores a callback and shows the dialog.
 * Clicking a format closes it and runs the callback once with that format; Cancel and Esc close it
 * without running the callback.
 */
#include "printing/TExportarForm.h"

TExportarForm::TExportarForm(ui::Session& session) : ui::Form(session) {
  setCaption("Exportar listado a Excel");
  setModal(true);
  setBounds(-1, -1, 460, 150);
  kTexto.setBounds(16, 12, 420, 24);
  // Three 134-px buttons set 144 px apart from x=16, at 16, 160 and 304.
  int left = 16;
  for (ui::Button* boton : {&bXls, &bXlsx, &bCancelar}) {
    boton->setBounds(left, 48, 134, 52);
    left += 144;
  }
  for (ui::Button* boton : {&bXls, &bXlsx}) boton->setBusyText("Exportando...");
  bXls.setHint("Formato anterior de Excel, hasta 65.535 filas");
  bXlsx.setHint("Formato actual de Excel, con fechas y valores como tales");
  bXls.onClick([this] { elegir(printing::FormatoHoja::Xls); });
  bXlsx.onClick([this] { elegir(printing::FormatoHoja::Xlsx); });
  bCancelar.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TExportarForm::abrir(std::function<void(printing::FormatoHoja)> alElegir) {
  alElegir_ = std::move(alElegir);
  show();
}

void TExportarForm::elegir(printing::FormatoHoja formato) {
  close();
  // The callback is moved out and the member cleared before it runs. A second click then finds
  // nothing to call, and a callback that reopens the dialog through abrir keeps its new callback.
  auto alElegir = std::move(alElegir_);
  alElegir_ = nullptr;
  if (alElegir) alElegir(formato);
}
