/*
 * Runs the login panel. At creation it fills captions from the site settings and restores the
 * remembered e-mail and token cookies into recordado_. A login attempt passes through the sign-in
 * throttle, finds the user by e-mail in the global database, and checks either the typed password
 * or the remembered token. A failure is audited in the user's company database. A success goes to
 * entrar, which checks the company copy of the user and its bindings, loads the permissions,
 * upgrades the schema, writes cookies, opens the main menu and then destroys this panel.
 * recordado_ is read and refreshed by the creation step, the banner lookup and the password check.
 */
#include "server/TLoginFrame.h"

#include "common/audit.h"
#include "common/password.h"
#include "common/text_case.h"
#include "server/TMainMenuForm.h"
#include "server/TRecordarClaveForm.h"
#include "server/TRegistroPaso1Form.h"
#include "server/account_rows.h"
#include "server/login_tokens.h"
#include "server/schema.h"

namespace {
// Shown both when the global table has no such e-mail and when the company copy of the user is
// missing, so the two cases look the same to the user.
constexpr std::string_view kSinUsuario = "No existen usuarios registrados con este correo electrónico.";
constexpr std::string_view kClaveRecordada = "Contraseña recordada en este equipo";
}  // namespace

TLoginFrame::TLoginFrame(ui::Session& session) : ui::Form(session) {
  layout();
  eCorreo.setPlaceholder("usuario@empresa.com");
  eClave.setPlaceholder("Contraseña");
  eClave.setPassword(true);
  bLogin.setBusyText("Validando usuario...");
  bLogin.onClick([this] { bLoginClick(); });
  kRecordarClave.onClick([this] { this->session().form<TRecordarClaveForm>().show(); });
  kBorrarCookies.onClick([this] { kBorrarCookiesClick(); });
  bRegistro.onClick([this] { registroClick(); });
  kRegistro.onClick([this] { registroClick(); });
  // tReiniciar is created disabled; only clearing cookies starts it, and 10 s later the session
  // restarts.
  tReiniciar.onTimer([this] { this->session().restart(); });
  // Runs after layout and handlers are in place, so the captions and cookies land on placed
  // controls.
  UniFrameCreate();
}

common::SessionContext& TLoginFrame::context() { return common::context(session()); }

void TLoginFrame::layout() {
  iLogo.setBounds(40, 10, 329, 103);
  iBanner.setBounds(470, 10, 840, 420);
  iBanner.setStretch(true);
  eCorreo.setBounds(40, 140, 329, 28);
  eClave.setBounds(40, 176, 329, 28);
  cCokie.setBounds(40, 212, 329, 24);
  bLogin.setBounds(40, 244, 329, 34);
  kRecordarClave.setBounds(40, 286, 329, 20);
  bRegistro.setBounds(40, 314, 48, 48);
  kRegistro.setBounds(96, 328, 273, 20);
  kBorrarCookies.setBounds(40, 370, 329, 20);
  kImportante.setBounds(40, 400, 329, 18);
  kNota1.setBounds(40, 420, 420, 18);
  kNota2.setBounds(40, 438, 420, 18);
  kNota3.setBounds(40, 456, 420, 18);
  kVersion.setBounds(40, 484, 329, 16);
  kDatosVelquor.setBounds(470, 440, 840, 16);
  kLegal1.setBounds(470, 460, 840, 16);
  kLegal2.setBounds(470, 476, 840, 16);
  kLegal3.setBounds(470, 492, 840, 16);
}

void TLoginFrame::UniFrameCreate() {
  common::SessionContext& ctx = context();
  kRegistro.setCaption(ctx.site->setting("vTextoCrearClientes"));
  // The sign-up image is hidden only when the setting is exactly "No". Any other value, including
  // empty, shows it.
  bRegistro.setVisible(ctx.site->setting("vCrearClientes") != "No");
  bRegistro.setUrl("/StartImages/Logo Color.png");
  iLogo.setUrl("/StartImages/Logo Color.png");
  iBanner.setUrl("/StartImages/Banner Ini.png");
  kVersion.setCaption("Versión " + ctx.vAppVersion);
  kDatosVelquor.setCaption(ctx.vEmpresa + " - " + ctx.vDireccion + " - Tel: " + ctx.vTelefono +
                           " - Cel: " + ctx.vCelular + " - " + ctx.vCorreo);
  kLegal1.setCaption(ctx.vAppName + " es un servicio de " + ctx.vEmpresa);
  kLegal2.setCaption(ctx.vWebSite);
  kLegal3.setCaption("Todos los derechos reservados.");

  // The e-mail is prefilled from its cookie even when no remembered login is live.
  eCorreo.setText(session().cookie("eCorreo"));
  recordado_ = server::rememberedUser(*ctx.global(), session().cookie("eClave"));
  // Without a live token, the password placeholder, the checkbox and the banner stay at their
  // defaults.
  if (!recordado_) return;
  // The password box is left empty, which claveValida takes as a request to use the remembered
  // login.
  eClave.setPlaceholder(std::string(kClaveRecordada));
  cCokie.setChecked(true);
  cargarLogo(*recordado_);
}

// Only the account of a live remembered login is read: a database named by a bare cookie
// could be any account's.
void TLoginFrame::cargarLogo(const db::Row& usuario) {
  std::string empresa = session().cookie("eEmpresa");
  // Without the company cookie, which the main menu writes when a company opens, the default
  // banner stays.
  if (empresa.empty()) return;
  // The database comes from the remembered user's row. The picture is the lowest-Id company photo
  // linked to the cookie's value.
  auto foto = context()
                  .site->pool->borrow(usuario.text("BaseDeDatos"))
                  ->query("SELECT Imagen FROM fotografias WHERE Modulo = 'Empresas' AND Enlace = :Enlace "
                          "ORDER BY Id LIMIT 1")
                  .bind("Enlace", empresa)
                  .optional();
  // A company with no row or a NULL image leaves the default banner.
  if (foto && !foto->isNull("Imagen")) iBanner.setPicture(foto->text("Imagen"));
}

// The throttle is asked before anything else, so a locked e-mail or address costs no hash.
void TLoginFrame::bLoginClick() {
  common::SignInThrottle& throttle = *context().site->signIn;
  const std::string& address = session().clientAddress();
  // A refusal from the throttle ends the attempt before any database read.
  if (auto refusal = throttle.beginLogin(eCorreo.text(), address)) return ui::error(*this, *refusal);
  auto usuario = context()
                     .global()
                     ->query("SELECT * FROM usuarios WHERE CorreoElectronico = :Variable")
                     .bind("Variable", eCorreo.text())
                     .optional();
  if (!usuario) return ui::error(*this, std::string(kSinUsuario));
  bool valida = false;
  try {
    valida = claveValida(*usuario);
  } catch (const password::Busy& e) {
    throttle.loginAbandoned(eCorreo.text(), address);
    return ui::error(*this, e.what());
  }
  if (!valida) {
    // The failure is audited before the generic message, which does not say whether the e-mail
    // exists.
    registrarFallo(*usuario);
    return ui::error(*this, "Contraseña inválida. Verifique e intente de nuevo.");
  }
  // Success is reported to the throttle before entrar, so it counts even if entrar later refuses
  // the user's bindings.
  throttle.loginSucceeded(eCorreo.text(), address);
  entrar(*usuario);
}

// A typed password is checked against the stored hash; an empty box stands for the
// remembered login of this same user, checked again now: it may have been revoked since the
// panel opened.
bool TLoginFrame::claveValida(const db::Row& usuario) {
  // A typed password always wins; the remembered token is used only for an empty box.
  if (!eClave.text().empty()) return password::verify(usuario.text("Clave"), eClave.text());
  if (!recordado_) return false;
  // If the token was revoked, recordado_ becomes nullopt here and later empty-box attempts fail at
  // the check above.
  recordado_ = server::rememberedUser(*context().global(), session().cookie("eClave"));
  // The token must belong to the same user row. For example, a cookie for user Id 7 with the
  // e-mail of user Id 9 returns false.
  return recordado_ && recordado_->integer("Id") == usuario.integer("Id");
}

// Into the account the e-mail belongs to, never with the typed password.
void TLoginFrame::registrarFallo(const db::Row& usuario) {
  const std::string& address = session().clientAddress();
  db::Lease company = context().site->pool->borrow(usuario.text("BaseDeDatos"));
  db::Transaction tx = company.begin();
  common::audit(tx, common::AuditActor{0, usuario.text("NumeroIdentificacion"), usuario.text("Nombre")},
                "INICIO DE SESIÓN FALLIDO", "USUARIOS",
                usuario.text("CorreoElectronico") + " desde " + (address.empty() ? "dirección desconocida" : address));
  // The audit row exists only once this commit succeeds.
  tx.commit();
}

void TLoginFrame::entrar(const db::Row& usuario) {
  common::SessionContext& ctx = context();
  db::Lease company = ctx.site->pool->borrow(usuario.text("BaseDeDatos"));
  // A login copy whose company row is gone (a deleted user) opens nothing.
  auto propio = company->query("SELECT * FROM usuarios WHERE CorreoElectronico = :Correo")
                    .bind("Correo", usuario.text("CorreoElectronico"))
                    .optional();
  if (!propio) return ui::error(*this, std::string(kSinUsuario));
  // Fail closed: a user bound to a company or branch that is gone gets no menus at all.
  if (auto refusal = server::bindingRefusal(*company, *propio)) return ui::error(*this, *refusal);

  // The session context is written only after both refusals above have been passed.
  ctx.vBaseDeDatos = usuario.text("BaseDeDatos");
  ctx.vCorreoUsuario = usuario.text("CorreoElectronico");
  auto permisos = company->query("SELECT Permisos FROM permisos WHERE Usuario = :Variable ORDER BY Id")
                      .bind("Variable", usuario.text("NumeroIdentificacion"))
                      .all();
  // Only the lowest-Id permisos row counts; a user with none gets an empty permission string.
  ctx.vPermisos = permisos.empty() ? std::string() : permisos.front().text("Permisos");
  // The company schema is brought up to date before the main menu queries it.
  server::upgradeCompanyDatabase(*company);
  // Cookies are written before the main menu opens, and only when the checkbox is ticked.
  recordar(usuario);
  session().form<TMainMenuForm>().entrar();
  notificar(*company);
  // The panel destroys itself last, after the menu is open and any notice has been queued.
  destroy();
}

void TLoginFrame::recordar(const db::Row& usuario) {
  if (!cCokie.checked()) return;
  db::Lease global = context().global();
  // The old token is revoked before a new one is issued, so the browser holds only the newest.
  server::forgetLogin(*global, session().cookie("eClave"));
  std::string token = server::rememberLogin(*global, usuario.integer("Id"));
  session().setCookie("eCorreo", usuario.text("CorreoElectronico"), server::kRememberDays);
  session().setCookie("eClave", token, server::kRememberDays);
  // The company cookie is not set here; opening a company in the main menu sets it.
  session().setCookie("eDatabase", usuario.text("BaseDeDatos"), server::kRememberDays);
}

void TLoginFrame::notificar(db::Connection& company) {
  // The lowest-Id company's identification number is the client key for notices; an account with
  // no company gets none.
  auto empresa = company.query("SELECT NumeroIdentificacion FROM empresas ORDER BY Id ASC LIMIT 1").optional();
  if (!empresa) return;
  auto aviso = context()
                   .global()
                   ->query("SELECT Titulo, Mensaje FROM notificaciones WHERE CURDATE() BETWEEN Desde AND "
                           "Hasta AND Cliente = :Variable ORDER BY Id LIMIT 1")
                   .bind("Variable", empresa->text("NumeroIdentificacion"))
                   .optional();
  if (aviso && !aviso->text("Mensaje").empty())
    ui::message(*this, common::upperCase(aviso->text("Titulo")) + ": " + aviso->text("Mensaje"));
}

void TLoginFrame::kBorrarCookiesClick() {
  // The stored token is revoked on the server before the cookies are blanked, so a copied cookie
  // stops working too.
  server::forgetLogin(*context().global(), session().cookie("eClave"));
  // Each cookie is rewritten empty, with a lifetime argument of 30.
  for (const char* name : {"eCorreo", "eClave", "eDatabase", "eEmpresa"}) session().setCookie(name, "", 30);
  tReiniciar.setEnabled(true);
}

void TLoginFrame::registroClick() {
  common::SessionContext& ctx = context();
  // An empty warning setting skips the message and opens the sign-up form directly.
  if (const std::string& aviso = ctx.site->setting("vTextoAdvertenciaRegistro"); !aviso.empty()) ui::message(*this, aviso);
  session().form<TRegistroPaso1Form>().show();
  ctx.vRegistroAbierto = "Si";
}
