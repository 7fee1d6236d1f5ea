/*
 * Describes the two pending kinds, cheques and deposits, as data, and builds the list query and
 * the save from a kind. saveStates first checks every edit against the kind. Then, in one
 * transaction, it locks each row, updates only the edited columns and writes an audit row naming
 * the row's number. Rows that have vanished are collected and returned; they do not stop the save.
 */
#include "treasury/bank_pending.h"

#include <algorithm>
#include <stdexcept>

#include "common/audit.h"
#include "common/row_statement.h"
#include "db/identifier.h"

namespace treasury {

// The settling state is among estados, so the grid offers it; once saved, the row drops out of the
// list at the next load.
const PendingKind kChequesPendientes{.tabla = "cheques",
                                     .numero = "NumeroCheque",
                                     .estados = {"Pendiente", "En canje", "Cobrado", "Devuelto"},
                                     .saldado = "Cobrado",
                                     .accion = "EDITA CHEQUE",
                                     .modulo = "CHEQUES",
                                     .objetivo = "ChequesPendientes",
                                     .tituloBuscar = "Buscar un cheque"};

const PendingKind kConsignacionesPendientes{.tabla = "consignaciones",
                                            .numero = "NumeroConsignacion",
                                            .estados = {"Pendiente", "Verificada"},
                                            .saldado = "Verificada",
                                            .accion = "EDITA CONSIGNACIÓN",
                                            .modulo = "CONSIGNACIONES",
                                            .objetivo = "ConsignacionesPendientes",
                                            .tituloBuscar = "Buscar una consignación"};

common::SearchFilter pendingList(const PendingKind& kind) {
  // Only rows whose Estado differs from the settling state are listed, by date and then Id. A NULL
  // Estado compares as unknown in SQL, so such rows are not listed either.
  return {"SELECT * FROM " + db::Identifier::checked(kind.tabla).quoted() + " WHERE Estado <> :Saldado",
          {{"Saldado", std::string(kind.saldado)}},
          "Fecha, Id"};
}

namespace {

void checkEdit(const PendingKind& kind, const PendingEdit& edit) {
  for (const auto& [campo, valor] : edit.campos) {
    // Any column other than Estado and Observaciones is refused.
    if (campo != kEstado && campo != kObservaciones)
      throw std::invalid_argument("a pending window cannot change " + campo);
    // The state must belong to this kind. For example, "Verificada" passes for deposits but throws
    // for cheques.
    if (campo == kEstado && std::find(kind.estados.begin(), kind.estados.end(), valor) == kind.estados.end())
      throw std::invalid_argument("not a state of " + std::string(kind.tabla) + ": " + valor);
  }
}

}  // namespace

std::vector<std::int64_t> saveStates(const common::SessionContext& ctx, const PendingKind& kind,
                                    const std::vector<PendingEdit>& edits) {
  // All edits are checked before the transaction opens, so one bad edit throws before anything is
  // written.
  for (const PendingEdit& edit : edits) checkEdit(kind, edit);
  std::string tabla = db::Identifier::checked(kind.tabla).quoted();
  std::string numero = db::Identifier::checked(kind.numero).quoted();
  std::vector<std::int64_t> faltan;
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  for (const PendingEdit& edit : edits) {
    // FOR UPDATE holds the row until the commit. IFNULL makes a row without a number audit as
    // empty text.
    auto fila = tx.query("SELECT IFNULL(" + numero + ", '') AS Numero FROM " + tabla + " WHERE Id = :Id FOR UPDATE")
                    .bind("Id", edit.id)
                    .optional();
    // A deleted row is noted and skipped, and the other edits are still written.
    if (!fila) {
      faltan.push_back(edit.id);
      continue;
    }
    common::RowStatement statement(kind.tabla);
    for (const auto& [campo, valor] : edit.campos) statement.set(campo, valor);
    statement.update(tx, "Id = :IdFila").bind("IdFila", edit.id).execute();
    // The audit names the number read under the lock, not one taken from the screen.
    common::audit(tx, ctx, kind.accion, kind.modulo, fila->text("Numero"));
  }
  tx.commit();
  return faltan;
}

}  // namespace treasury
