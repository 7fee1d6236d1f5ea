// server/TRecordarClaveForm.h — "Olvidé mi contraseña": mails a single-use reset link.
#pragma once
#include "ui/ui.h"

class TRecordarClaveForm : public ui::Form {
 public:
  explicit TRecordarClaveForm(ui::Session& session);

  ui::Label kTexto1{*this, "kTexto1", "Digite el correo electrónico registrado "};
  ui::Label kTexto2{*this, "kTexto2", "le enviaremos su contraseña de acceso"};
  // Read by bEnviarClick; when it is empty, nothing is sent.
  ui::Edit eCorreoElectronico{*this, "eCorreoElectronico"};
  ui::Button bEnviar{*this, "bEnviar", "Enviar contraseña"};
  // Clicked to skip sending and open the form that takes an existing reset code.
  ui::Label kCodigo{*this, "kCodigo", "Ya tengo un código de restablecimiento"};

 private:
  void bEnviarClick();
  // Builds the mail text, which carries the token both as a link and as a code.
  std::string cuerpo(const std::string& token) const;
};
