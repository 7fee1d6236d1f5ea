// server/TLoginFrame.h — the login panel shown inside the main window until a user logs in:
// e-mail and password, the remembered login, the password reminder and the sign-up entry.
#pragma once
#include <optional>

#include "common/session_context.h"
#include "db/row.h"
#include "ui/ui.h"

class TLoginFrame : public ui::Form {
 public:
  explicit TLoginFrame(ui::Session& session);

  ui::Image iLogo{*this, "iLogo"};
  ui::Image iBanner{*this, "iBanner"};
  ui::Edit eCorreo{*this, "eCorreo"};
  ui::Edit eClave{*this, "eClave"};
  ui::CheckBox cCokie{*this, "cCokie", "Recordar mis datos en este equipo"};
  ui::Button bLogin{*this, "bLogin", "Iniciar sesión"};
  ui::Label kRecordarClave{*this, "kRecordarClave", "Olvidé mi contraseña de acceso!"};
  ui::Image bRegistro{*this, "bRegistro"};
  ui::Label kRegistro{*this, "kRegistro"};
  ui::Label kBorrarCookies{*this, "kBorrarCookies", "Eliminar Cookies"};
  ui::Label kImportante{*this, "kImportante", "Importante:"};
  ui::Label kNota1{*this, "kNota1", "Debes ser un usuario maestro o estar registrado como usuario en tu"};
  ui::Label kNota2{*this, "kNota2", "empresa. Si no lo estás, consulta con el encargado de la empresa para"};
  ui::Label kNota3{*this, "kNota3", "la cual trabajas."};
  ui::Label kVersion{*this, "kVersion"};
  ui::Label kDatosVelquor{*this, "kDatosVelquor"};
  ui::Label kLegal1{*this, "kLegal1"};
  ui::Label kLegal2{*this, "kLegal2"};
  ui::Label kLegal3{*this, "kLegal3"};
  ui::Timer tReiniciar{*this, "tReiniciar", std::chrono::milliseconds(10000), ui::Timer::Disabled};

 private:
  common::SessionContext& context();
  void UniFrameCreate();
  void cargarLogo(const db::Row& usuario);
  void bLoginClick();
  bool claveValida(const db::Row& usuario);
  void registrarFallo(const db::Row& usuario);
  void entrar(const db::Row& usuario);
  void recordar(const db::Row& usuario);
  void notificar(db::Connection& company);
  void kBorrarCookiesClick();
  void registroClick();
  void layout();

  // The manager.usuarios row of this browser's live remembered login, if any.
  std::optional<db::Row> recordado_;
};
