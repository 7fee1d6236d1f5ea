#include "common/audit.h"

namespace common {

void audit(db::Transaction& tx, const SessionContext& ctx, std::string_view accion,
           std::string_view modulo, std::string_view registroAfectado) {
  tx.query("INSERT INTO seguridad_auditoria (Registro, Fecha, Hora, NumeroIdentificacion, Nombre, "
           "Accion, ModuloAfectado, RegistroAfectado) VALUES (:Registro, CURDATE(), CURTIME(), "
           ":Numero, :Nombre, :Accion, :Modulo, :Afectado)")
      .bind("Registro", ctx.registro)
      .bind("Numero", ctx.usuario("NumeroIdentificacion"))
      .bind("Nombre", ctx.usuario("Nombre"))
      .bind("Accion", accion)
      .bind("Modulo", modulo)
      .bind("Afectado", registroAfectado)
      .execute();
}

void audit(const SessionContext& ctx, std::string_view accion, std::string_view modulo,
           std::string_view registroAfectado) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  audit(tx, ctx, accion, modulo, registroAfectado);
  tx.commit();
}

}  // namespace common
