/*
 * A modal dialog of four paper-format buttons. Each click writes the chosen value into the session
 * context's vFormato and into a cookie of the same name, then closes. Esc closes without changing
 * either.
 */
#include "printing/TFormatoImpresionForm.h"

#include "common/session_context.h"

TFormatoImpresionForm::TFormatoImpresionForm(ui::Session& session) : ui::Form(session) {
  setCaption("Seleccionar formato de impresión de documentos");
  setModal(true);
  setBounds(-1, -1, 560, 150);
  botonCarta.setHint("Formato carta estándar latinoamérica");
  botonMediaCarta.setHint("Formato media carta estándar latinoamérica");
  botonAutomatico.setHint(
      "El sistema elegirá entre carta y media carta dependiendo de la cantidad de items del documento");
  botonPos.setHint("Formato para impresoras de punto de venta POS");
  // Four 124-px buttons set 134 px apart from x=12, at 12, 146, 280 and 414. The last one ends at
  // 538, inside the 560-px form.
  int left = 12;
  for (ui::Button* boton : {&botonCarta, &botonMediaCarta, &botonAutomatico, &botonPos}) {
    boton->setBounds(left, 20, 124, 80);
    left += 134;
  }
  botonCarta.onClick([this] { elegir("Carta"); });
  botonMediaCarta.onClick([this] { elegir("Media Carta"); });
  botonAutomatico.onClick([this] { elegir("Automatico"); });
  botonPos.onClick([this] { elegir("Pos"); });
  onKey(ui::Key::Esc, [this] { close(); });
}

// The values stored here are "Carta", "Media Carta", "Automatico" and "Pos", not the button
// captions. The cookie keeps the choice for 365 days.
void TFormatoImpresionForm::elegir(const char* formato) {
  common::context(session()).vFormato = formato;
  session().setCookie("vFormato", formato, 365);
  close();
}
