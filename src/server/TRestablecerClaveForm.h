// server/TRestablecerClaveForm.h — sets a new password with the code of a reset e-mail.
#pragma once
#include <string>

#include "db/row.h"
#include "ui/ui.h"

class TRestablecerClaveForm : public ui::Form {
 public:
  explicit TRestablecerClaveForm(ui::Session& session);
  // Shows the form with the code of the e-mail's link, or empty for the user to type it.
  void abrir(std::string codigo);

  ui::Edit eCodigo{*this, "eCodigo"};
  ui::Edit eClave{*this, "eClave"};
  ui::Edit eConfirmaClave{*this, "eConfirmaClave"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar contraseña"};

 private:
  void bGuardarClick();
  // The new hash and its audit row, together in the user's own account.
  void guardar(const db::Row& usuario, const std::string& clave);
};
