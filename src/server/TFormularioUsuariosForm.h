// server/TFormularioUsuariosForm.h — the user editor: personal data, binding to a company and
// branch, a new password, and the photo.
#pragma once
#include <string>

#include "common/field_labels.h"
#include "server/users.h"
#include "ui/ui.h"

class TFormularioUsuariosForm : public ui::Form {
 public:
  enum class Modo { Creando, Editando };
  explicit TFormularioUsuariosForm(ui::Session& session);
  // numero is the user to edit; caller "Listado" has the list refreshed after a save.
  void abrir(Modo modo, std::string numero, std::string caller);

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Combo cCargo{*this, "cCargo"};
  ui::Edit eNumeroIdentificacion{*this, "eNumeroIdentificacion"};
  ui::Edit eNombre{*this, "eNombre"};
  ui::Edit eDireccion{*this, "eDireccion"};
  ui::Edit eBarrio{*this, "eBarrio"};
  ui::Combo cCiudad{*this, "cCiudad", ui::Combo::Editable};
  ui::Edit eTelefonoFijo{*this, "eTelefonoFijo"};
  ui::Edit eTelefonoMovil{*this, "eTelefonoMovil"};
  ui::Edit eCorreoElectronico{*this, "eCorreoElectronico"};
  ui::Label kClave{*this, "kClave", "Nueva contraseña"};
  ui::Edit eClave{*this, "eClave"};
  ui::Combo cEmpresa{*this, "cEmpresa"};
  ui::Combo cSucursal{*this, "cSucursal"};
  ui::Image iFoto{*this, "iFoto"};
  ui::Label kFoto{*this, "kFoto"};
  ui::Upload uFoto{*this, "uFoto", "Cargar foto"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar datos"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tCargarTimer();
  void cargar();
  void eCorreoElectronicoExit();
  void eNumeroIdentificacionExit();
  void bGuardarClick();
  bool faltantes();
  server::UserFields campos() const;
  void uFotoUpload(const ui::UploadedFile& file);
  void mostrarFoto();
  void layout();

  Modo modo_ = Modo::Creando;
  std::string numero_;
  std::string caller_;
  bool correoDuplicado_ = false;
  bool numeroDuplicado_ = false;
  // A photo chosen before the new user exists; written with it, never over another user's.
  std::string fotoPendiente_;
  common::FieldLabels etiquetas_{150};
};
