// server/TRegistroPaso1Form.h — sign-up, step 1: the company, its database and its templates.
#pragma once
#include "ui/ui.h"

class TRegistroPaso1Form : public ui::Form {
 public:
  explicit TRegistroPaso1Form(ui::Session& session);

  ui::Label kNota1{*this, "kNota1", "Todos los campos son obligatorios"};
  ui::Label kNota2{*this, "kNota2", "Llene los datos requeridos para crear la empresa"};
  // Index 0 holds the caption item, which counts as no choice.
  ui::Combo cTipoIdentificacion{*this, "cTipoIdentificacion"};
  ui::Edit eNumeroIdentificacion{*this, "eNumeroIdentificacion"};
  ui::Edit eNombreRazonSocial{*this, "eNombreRazonSocial"};
  ui::Edit eNombreLegal{*this, "eNombreLegal"};
  // Multi-line address, taller than the other fields in the layout.
  ui::Memo mDireccion{*this, "mDireccion"};
  ui::Edit eBarrio{*this, "eBarrio"};
  // Editable, so the text may be typed instead of picked; common::chosenCity decides whether a
  // city was given.
  ui::Combo cCiudad{*this, "cCiudad", ui::Combo::Editable};
  ui::Edit eTelefonoFijo{*this, "eTelefonoFijo"};
  ui::Edit eTelefonoMovil{*this, "eTelefonoMovil"};
  ui::Edit eCorreoElectronico{*this, "eCorreoElectronico"};
  ui::Edit eSitioWeb{*this, "eSitioWeb"};
  ui::Edit eContacto{*this, "eContacto"};
  ui::Button bSiguiente{*this, "bSiguiente", "Siguiente"};

 private:
  // Runs the checks, the sign-up limit and account creation, then opens step 2.
  void bSiguienteClick();
  // Returns true when a required field is empty.
  bool faltantes();
};
