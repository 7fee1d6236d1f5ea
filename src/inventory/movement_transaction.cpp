/*
 * Implements the steps each movement action repeats inside its transaction: building statements
 * bound to the document key, locking the header row, running the totals routine, writing the
 * header audit row and building the two common refusals. Each table name, routine and audit text
 * is looked up with movementKind from the key's codigo, so one set of steps serves every kind of
 * movement.
 */
#include "inventory/movement_transaction.h"

#include "common/audit.h"

namespace inventory {

db::Query keyedQuery(db::Transaction& tx, const MovementKey& key, std::string_view table, std::string_view sql) {
  std::string text(sql);
  const std::string marker = "{T}";
  // Replaces every "{T}" in the statement; for example "SELECT * FROM {T}" with table t becomes
  // "SELECT * FROM t".
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
    text.replace(at, marker.size(), table);
  db::Query q = tx.query(std::move(text));
  q.bind("Empresa", key.empresa).bind("Sucursal", key.sucursal).bind("Numero", key.numero);
  return q;
}

std::optional<db::Row> lockMovementHeader(db::Transaction& tx, const MovementKey& key) {
  return keyedQuery(tx, key, movementKind(key.codigo).maestro,
                    "SELECT * FROM {T} WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Numero = :Numero "
                    "FOR UPDATE")
      .optional();
}

void totalizeMovement(db::Transaction& tx, const MovementKey& key) {
  // This routine takes the key as :Variable1, :Variable2 and :Variable3 (empresa, sucursal,
  // numero), not under the names keyedQuery binds.
  tx.query(std::string(movementKind(key.codigo).totaliza))
      .bind("Variable1", key.empresa)
      .bind("Variable2", key.sucursal)
      .bind("Variable3", key.numero)
      .execute();
}

void auditMovementHeader(db::Transaction& tx, const common::SessionContext& ctx, const MovementKey& key, Modo modo) {
  const MovementKind& kind = movementKind(key.codigo);
  common::audit(tx, ctx, modo == Modo::Creando ? kind.auditCrea : kind.auditEdita, kind.modulo,
                movementAuditKey(key));
}

MovementOutcome movementMissing(const MovementKey& key) {
  return MovementOutcome::refused(MovementRefusal::Datos, "No existe el documento " + movementMark(key));
}

MovementOutcome movementVoided() {
  return MovementOutcome::refused(MovementRefusal::Anulada,
                                  "El documento está anulado. Restáurelo para modificar sus productos.");
}

}  // namespace inventory
