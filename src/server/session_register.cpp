/*
 * Opens and closes the user's row in seguridad_registro. The row key and the session clock at
 * login are kept in the context, so the close can compute the duration.
 */
#include "server/session_register.h"

#include <fmt/format.h>

#include "common/work_tables.h"
#include "db/transaction.h"

namespace server {

void registerSession(common::SessionContext& ctx, std::int64_t clockMs) {
  db::Lease c = ctx.company();
  c->query("INSERT INTO seguridad_registro (NumeroIdentificacion, Login, Activo) "
           "VALUES (:Numero, NOW(), 'True')")
      .bind("Numero", ctx.usuario("NumeroIdentificacion"))
      .execute();
  // This auto key is what closeSession later matches in its WHERE.
  ctx.registro = static_cast<std::int64_t>(c->lastInsertId());
  ctx.registroClock = clockMs;
}

void closeSession(common::SessionContext& ctx, std::int64_t clockMs) {
  if (ctx.registro == 0) return;
  // The value is clamped at zero. For example, 3725 s gives Logout = Login + 3725 s and Duracion
  // "01:02:05".
  std::int64_t seconds = std::max<std::int64_t>(0, (clockMs - ctx.registroClock) / 1000);
  db::Lease c = ctx.company();
  c->query("UPDATE seguridad_registro SET Logout = Login + INTERVAL :Segundos SECOND, "
           "Duracion = :Duracion, Activo = 'False' WHERE Registro = :Registro")
      .bind("Segundos", seconds)
      .bind("Duracion", formatDuration(seconds))
      .bind("Registro", ctx.registro)
      .execute();
  common::dropWorkTables(ctx);
  ctx.registro = 0;
}

std::string formatDuration(std::int64_t seconds) {
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace server
