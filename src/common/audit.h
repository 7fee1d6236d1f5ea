// common/audit.h — the audit trail: one seguridad_auditoria row per user action, tied to the
// session row and written in the same transaction as the action it records.
//
//   db::Transaction tx = c.begin();
//   tx.query("DELETE FROM usuarios WHERE ...").execute();
//   common::audit(tx, ctx, "ELIMINA USUARIO", "USUARIOS", numero + "-" + nombre);
//   tx.commit();
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/session_context.h"
#include "db/transaction.h"

namespace common {

// Who the row is about when no session is logged in (a failed login): session row 0.
struct AuditActor {
  std::int64_t registro = 0;
  std::string numero;
  std::string nombre;
};

void audit(db::Transaction& tx, const AuditActor& actor, std::string_view accion, std::string_view modulo,
           std::string_view registroAfectado);
void audit(db::Transaction& tx, const SessionContext& ctx, std::string_view accion,
           std::string_view modulo, std::string_view registroAfectado);

// For actions that write nothing else (entering a screen): a transaction of its own.
void audit(const SessionContext& ctx, std::string_view accion, std::string_view modulo,
           std::string_view registroAfectado);

}  // namespace common
