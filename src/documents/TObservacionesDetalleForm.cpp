/*
 * A modal dialog, kept on top, takes one note of up to 255 characters and passes it to the
 * callback given to abrir. A note that is only blanks is refused with a message, and the dialog
 * stays open.
 */
#include "documents/TObservacionesDetalleForm.h"

#include "common/text_case.h"

TObservacionesDetalleForm::TObservacionesDetalleForm(ui::Session& session) : ui::Form(session) {
  setCaption("Anotaciónes a detalle de producto/servicio ");
  setModal(true);
  setOnTop(true);
  setBounds(-1, -1, 520, 260);
  memoObservaciones.setBounds(12, 12, 496, 160);
  memoObservaciones.setMaxLength(255);
  botonGuardar.setBounds(12, 182, 496, 36);
  botonGuardar.onClick([this] { botonGuardarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TObservacionesDetalleForm::abrir(AlGuardar alGuardar) {
  alGuardar_ = std::move(alGuardar);
  memoObservaciones.clear();
  show();
  memoObservaciones.focus();
}

void TObservacionesDetalleForm::botonGuardarClick() {
  // The callback gets the untrimmed text; trimming only decides whether anything was written.
  std::string nota = memoObservaciones.text();
  if (common::trimmed(nota).empty())
    return ui::error(*this, "Digite una anotación u observación para el producto/servicio. De lo contrario cierre "
                            "esta ventana!");
  // With no callback the note is dropped, but the dialog still closes.
  if (alGuardar_) alGuardar_(nota);
  close();
}
