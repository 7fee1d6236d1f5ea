// printing/TFormatoImpresionForm.h — "Seleccionar formato de impresión de documentos": the
// paper format of the session's prints, kept in the cookie vFormato for a year.
//
//   session.form<TFormatoImpresionForm>().show();
#pragma once
#include "ui/ui.h"

class TFormatoImpresionForm : public ui::Form {
 public:
  explicit TFormatoImpresionForm(ui::Session& session);

  ui::Button botonCarta{*this, "botonCarta", "Formato Carta"};
  ui::Button botonMediaCarta{*this, "botonMediaCarta", "Formato Media Carta"};
  ui::Button botonAutomatico{*this, "botonAutomatico", "Formato Automático"};
  ui::Button botonPos{*this, "botonPos", "Formato POS"};

 private:
  void elegir(const char* formato);
};
