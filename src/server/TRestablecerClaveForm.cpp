/*
 * Lets someone who received a reset code set a new password without being logged in. abrir fills
 * the code field and empties both password fields. The save button then checks the entries, hashes
 * the new password, finds the user the code belongs to in the global database and spends the code
 * there. guardar finally writes the hash and an audit row in that user's company database. Every
 * refusal shows an error and leaves the form open.
 */
#include "server/TRestablecerClaveForm.h"

#include "common/audit.h"
#include "common/password.h"
#include "common/session_context.h"
#include "server/login_tokens.h"

TRestablecerClaveForm::TRestablecerClaveForm(ui::Session& session) : ui::Form(session) {
  setCaption("Restablecer clave de acceso");
  setModal(true);
  setBounds(-1, -1, 420, 220);
  eCodigo.setBounds(20, 20, 380, 28);
  eCodigo.setPlaceholder("Código recibido por correo");
  eClave.setBounds(20, 58, 380, 28);
  eClave.setPlaceholder("Nueva contraseña");
  eClave.setPassword(true);
  eConfirmaClave.setBounds(20, 96, 380, 28);
  eConfirmaClave.setPlaceholder("Confirmar contraseña");
  eConfirmaClave.setPassword(true);
  bGuardar.setBounds(20, 140, 380, 32);
  bGuardar.onClick([this] { bGuardarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TRestablecerClaveForm::abrir(std::string codigo) {
  eCodigo.setText(std::move(codigo));
  eClave.clear();
  eConfirmaClave.clear();
  show();
}

void TRestablecerClaveForm::bGuardarClick() {
  // Each check returns at its first failure, so only one error shows; the password rules are
  // consulted only once both fields agree.
  if (eCodigo.text().empty()) return ui::error(*this, "El código es obligatorio.");
  if (eClave.text().empty()) return ui::error(*this, "La contraseña de acceso es obligatoria.");
  if (eClave.text() != eConfirmaClave.text())
    return ui::error(*this, "La contraseña y la confirmación no coinciden.");
  if (auto refusal = password::newPasswordRefusal(eClave.text())) return ui::error(*this, *refusal);
  // Hashed before the code is spent: a busy server must not use up the user's only code.
  std::string clave;
  try {
    clave = password::hash(eClave.text());
  } catch (const password::Busy& e) {
    return ui::error(*this, e.what());
  }
  const common::SessionContext& ctx = common::context(session());
  db::Lease global = ctx.global();
  auto usuario = server::resetUser(*global, eCodigo.text());
  // The user is read before the code is spent, so a code that names no user is never spent; a code
  // that cannot be spent changes nothing.
  if (!usuario || !server::spendPasswordReset(*global, eCodigo.text()))
    return ui::error(*this, "El código no es válido, ya fue usado o venció. Solicite uno nuevo.");
  guardar(*usuario, clave);
  ui::message(*this, "EXITO: Su contraseña fue cambiada. Ya puede iniciar sesión.");
  close();
}

void TRestablecerClaveForm::guardar(const db::Row& usuario, const std::string& clave) {
  const std::string& numero = usuario.text("NumeroIdentificacion");
  // The password is written in the company database named by the user's own BaseDeDatos column,
  // not the session's current company, since nobody is signed in yet.
  db::Lease company = common::context(session()).site->pool->borrow(usuario.text("BaseDeDatos"));
  db::Transaction tx = company.begin();
  tx.query("UPDATE usuarios SET Clave = :Clave WHERE NumeroIdentificacion = :Numero")
      .bind("Clave", clave)
      .bind("Numero", numero)
      .execute();
  // The user is both the actor and the subject of the audit row, and the update and this row
  // commit together.
  common::audit(tx, common::AuditActor{0, numero, usuario.text("Nombre")}, "RESTABLECE CONTRASEÑA", "USUARIOS",
                numero + "-" + usuario.text("Nombre"));
  tx.commit();
}
