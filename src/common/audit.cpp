/*
 * Writes audit rows through three overloads that all funnel into the first. One takes an explicit
 * actor, one fills the actor from the session, and one opens and commits its own transaction on
 * the company connection.
 */
#include "common/audit.h"

namespace common {

void audit(db::Transaction& tx, const AuditActor& actor, std::string_view accion, std::string_view modulo,
           std::string_view registroAfectado) {
  // The date and time come from the database server's CURDATE() and CURTIME(), not from this
  // machine's clock.
  tx.query("INSERT INTO seguridad_auditoria (Registro, Fecha, Hora, NumeroIdentificacion, Nombre, "
           "Accion, ModuloAfectado, RegistroAfectado) VALUES (:Registro, CURDATE(), CURTIME(), "
           ":Numero, :Nombre, :Accion, :Modulo, :Afectado)")
      .bind("Registro", actor.registro)
      .bind("Numero", actor.numero)
      .bind("Nombre", actor.nombre)
      .bind("Accion", accion)
      .bind("Modulo", modulo)
      .bind("Afectado", registroAfectado)
      .execute();
}

void audit(db::Transaction& tx, const SessionContext& ctx, std::string_view accion,
           std::string_view modulo, std::string_view registroAfectado) {
  audit(tx, AuditActor{ctx.registro, ctx.usuario("NumeroIdentificacion"), ctx.usuario("Nombre")}, accion, modulo,
        registroAfectado);
}

void audit(const SessionContext& ctx, std::string_view accion, std::string_view modulo,
           std::string_view registroAfectado) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  audit(tx, ctx, accion, modulo, registroAfectado);
  // The commit is reached only when the insert did not throw.
  tx.commit();
}

}  // namespace common
