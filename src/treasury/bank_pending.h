// treasury/bank_pending.h — the cheques and deposits not yet settled, of every company and
// branch, and the changes of state and remarks made to them in the pending windows, each
// written with its audit row.
//
//   auto rows = common::searchRows(*c, treasury::pendingList(treasury::kChequesPendientes));
//   treasury::saveStates(ctx, treasury::kChequesPendientes, {{.id = 7, .campos = {{"Estado", "Cobrado"}}}});
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/search_targets.h"
#include "common/session_context.h"

namespace treasury {

// What tells pending cheques from pending deposits.
struct PendingKind {
  const char* tabla;
  const char* numero;  // the number column, what the audit row names
  std::vector<std::string> estados;
  const char* saldado;  // the state that settles a row: it leaves the list
  const char* accion;   // audit Accion and Moduloafectado
  const char* modulo;
  const char* objetivo;  // the search target and the search dialog's caption
  const char* tituloBuscar;
};
extern const PendingKind kChequesPendientes;
extern const PendingKind kConsignacionesPendientes;

// Every row not in the settling state, by date; in the form a search filter takes.
common::SearchFilter pendingList(const PendingKind& kind);

// The columns a pending window may change.
inline constexpr const char* kEstado = "Estado";
inline constexpr const char* kObservaciones = "Observaciones";

struct PendingEdit {
  std::int64_t id = 0;
  std::map<std::string, std::string> campos;  // Estado and/or Observaciones, as edited
};

// Writes each row's edited columns, and only those, with one audit row per row, all in one
// transaction. Returns the Ids of the rows that no longer exist (the others are written).
// Throws std::invalid_argument for a column that may not be changed or a state of another
// kind, db::Error when the database refuses a value (common::tooLong tells a long remark).
std::vector<std::int64_t> saveStates(const common::SessionContext& ctx, const PendingKind& kind,
                                    const std::vector<PendingEdit>& edits);

}  // namespace treasury
