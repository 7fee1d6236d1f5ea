/*
 * Starts a password reset for the typed e-mail. It checks the per-address limit, looks the e-mail
 * up in the global users table, creates a reset token, mails a link and a code built from that
 * token, and then closes. The code label instead hands over to TRestablecerClaveForm with no
 * token, for a user who already has a code.
 */
#include "server/TRecordarClaveForm.h"

#include "common/send_mail.h"
#include "common/session_context.h"
#include "mail/smtp.h"
#include "server/TRestablecerClaveForm.h"
#include "server/login_tokens.h"

TRecordarClaveForm::TRecordarClaveForm(ui::Session& session) : ui::Form(session) {
  setCaption("Recordar clave de acceso");
  setModal(true);
  setBounds(-1, -1, 420, 230);
  kTexto1.setBounds(20, 16, 380, 20);
  kTexto2.setBounds(20, 36, 380, 20);
  eCorreoElectronico.setBounds(20, 66, 380, 28);
  eCorreoElectronico.setPlaceholder("Correo electrónico");
  bEnviar.setBounds(20, 104, 380, 32);
  bEnviar.setBusyText("Enviando correo...");
  kCodigo.setBounds(20, 150, 380, 20);
  bEnviar.onClick([this] { bEnviarClick(); });
  kCodigo.onClick([this] {
    close();
    // Opened with an empty argument, so the user types the code there.
    this->session().form<TRestablecerClaveForm>().abrir({});
  });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TRecordarClaveForm::bEnviarClick() {
  // An empty field does nothing: no message appears and nothing is counted against the limit.
  if (eCorreoElectronico.text().empty()) return;
  common::SessionContext& ctx = common::context(session());
  // Counted whether or not the e-mail exists, so the limit also slows guessing who is registered.
  if (auto refusal = ctx.site->signIn->resetMail(session().clientAddress())) return ui::error(*this, *refusal);
  db::Lease global = ctx.global();
  auto usuario = global->query("SELECT Id, CorreoElectronico FROM usuarios WHERE CorreoElectronico = :Variable")
                     .bind("Variable", eCorreoElectronico.text())
                     .optional();
  if (!usuario)
    return ui::error(*this, "No existen usuarios con este correo electrónico, verifique e intente nuevamente. "
                            "Si usted no esta registrado, consulte con la persona encargada de su empresa.");
  // Subject and recipient are set on the shared context before sendMail runs.
  ctx.vAsuntoCorreo = "Clave de acceo " + ctx.vAppName;
  ctx.vCorreoDestino = usuario->text("CorreoElectronico");
  // The token is stored before the mail goes out, so a failed send has a token to spend.
  std::string token = server::startPasswordReset(*global, usuario->integer("Id"));
  try {
    common::sendMail(ctx, cuerpo(token), ctx.site->startFolder / "StartImages" / "Logo Color.png");
  } catch (const mail::Error& e) {
    server::spendPasswordReset(*global, token);  // a link nobody received must not stay live
    return ui::error(*this, e.what());
  }
  ui::message(*this, "CONFIRMACION: hemos enviado a su correo electronico su contraseña de acceso.");
  close();
}

std::string TRecordarClaveForm::cuerpo(const std::string& token) const {
  const common::SessionContext& ctx = common::context(session());
  // The token appears twice: once as the restablecer query parameter after the public address, and
  // once as a code to type by hand.
  return "Estimado cliente, para crear una nueva clave de acceso abra este enlace: " + ctx.site->publicAddress +
         "/?restablecer=" + token + " o escriba este código en la opción \"Ya tengo un código de "
         "restablecimiento\": " + token + ". El enlace sirve una sola vez durante una hora. Mail enviado "
         "automaticamente por " + ctx.vAppName + " Software de Gestion Administrativa - " + ctx.vWebSite;
}
