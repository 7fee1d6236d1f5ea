// server/TRegistroPaso2Form.h — sign-up, step 2: the master user of the new account.
#pragma once
#include <string>

#include "ui/ui.h"

class TRegistroPaso2Form : public ui::Form {
 public:
  explicit TRegistroPaso2Form(ui::Session& session);
  // Takes the database name that step 1 got from createAccount; it must run before Siguiente,
  // which creates the user in that database.
  void abrir(std::string baseDeDatos);

  ui::Label kNota1{*this, "kNota1", "Llene los datos requeridos para crear un usuario"};
  ui::Label kNota2{*this, "kNota2", "maestro el cual tendrá todos los privilegios"};
  // Item 0 is the caption, which is counted as missing.
  ui::Combo cCargo{*this, "cCargo"};
  ui::Edit eNumeroIdentificacion{*this, "eNumeroIdentificacion"};
  ui::Edit eNombre{*this, "eNombre"};
  ui::Memo mDireccion{*this, "mDireccion"};
  ui::Edit eBarrio{*this, "eBarrio"};
  ui::Combo cCiudad{*this, "cCiudad", ui::Combo::Editable};
  ui::Edit eTelefonoFijo{*this, "eTelefonoFijo"};
  ui::Edit eTelefonoMovil{*this, "eTelefonoMovil"};
  ui::Edit eCorreoElectronico{*this, "eCorreoElectronico"};
  // Both password fields mask their input; bSiguienteClick compares them and applies the password
  // rules.
  ui::Edit eClave{*this, "eClave"};
  ui::Edit eConfirmaClave{*this, "eConfirmaClave"};
  ui::Button bSiguiente{*this, "bSiguiente", "Siguiente"};

 private:
  bool correoTomado();
  bool numeroTomado();
  bool confirmacionDistinta() const;
  bool faltantes();
  void bSiguienteClick();

  // The account database the master user is created in; it stays empty until abrir runs.
  std::string baseDeDatos_;
};
