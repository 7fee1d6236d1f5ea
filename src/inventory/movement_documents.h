// inventory/movement_documents.h — actions on a whole movement document (EP, SP, AJ, TR):
// creating it, opening it, reading it, storing its header, voiding and restoring, leaving.
// Each action is one transaction with its audit row; a refused action writes nothing.
//
//   auto key = inventory::createMovement(ctx, "EP");               // "Registrada", audit "CREA ..."
//   inventory::storeMovementHeader(ctx, key, {.concepto = "Entrada general"}, inventory::Modo::Creando);
//   if (auto r = inventory::changeMovementState(ctx, key, "Anulada", modo); !r) ui::error(*this, r.message);
//   inventory::leaveMovement(ctx, key, modo);                      // no lines: back to "Iniciada"
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/session_context.h"
#include "db/row.h"
#include "inventory/movement_outcome.h"

namespace inventory {

// The editor's mode decides the audit row of every header store: "CREA ..." or "EDITA ...".
enum class Modo { Creando, Editando };

struct MovementKey {
  std::string codigo;    // "EP", "SP", "AJ" or "TR"
  std::string empresa;   // RazonSocial
  std::string sucursal;  // the branch's Nombre
  long long numero = 0;
  bool operator==(const MovementKey&) const = default;
};

// "EP-12": the serial-unit mark and how messages name the document.
std::string movementMark(const MovementKey& key);
// "Empresa-Sucursal-12": the RegistroAfectado of its header audit rows.
std::string movementAuditKey(const MovementKey& key);

// Limits of the movement actions; the integrator may change them at start.
struct MovementOptions {
  // Times an action is begun again after its transaction was chosen as a deadlock victim.
  int deadlockAttempts = 5;
  // New numbers tried one after another when other sessions took them meanwhile.
  int numberAttempts = 200;
  // The largest quantity a line takes (the sales editor's vMontoMaximo).
  double maxQuantity = 1e12;
};
MovementOptions& movementOptions();

// A new document of the session's company and branch. The lowest number left "Iniciada" is
// reused (taken by one conditional update, so a second session moves on to the next; it
// keeps its lines and totals), else the highest + 1, retried on a duplicate key. Stored at
// once as "Registrada", Concepto "Seleccione", the user, today and now, with the audit row
// "CREA ...". Throws std::out_of_range for a code that is not a movement kind.
MovementKey createMovement(const common::SessionContext& ctx, std::string_view codigo);

// Opening in "Editando": an "Iniciada" header becomes "Registrada" (stored, audit "EDITA ...").
void reopenMovement(const common::SessionContext& ctx, const MovementKey& key);

// The header row (every column); nullopt when the document does not exist.
std::optional<db::Row> movementHeader(const common::SessionContext& ctx, const MovementKey& key);
// Its lines, every column, ORDER BY Id ASC.
std::vector<db::Row> movementLines(const common::SessionContext& ctx, const MovementKey& key);

// The concept box: the shown concepts of the code, without "Seleccione".
std::vector<std::string> movementConcepts(const common::SessionContext& ctx, std::string_view codigo);
// The warehouse boxes: the names of the session company's warehouses, without "Seleccione".
std::vector<std::string> movementWarehouses(const common::SessionContext& ctx);

// Header columns the editor lets the user change; only those set are written.
struct MovementHeaderChange {
  std::optional<std::string> concepto;       // one of movementConcepts, or "Seleccione"
  std::optional<std::string> fecha;          // yyyy-mm-dd
  std::optional<std::string> observaciones;  // up to 255 characters
};
// Stores the change with the audit row of the mode. Refused for a concept that is not one of
// the code's, a date that is not one, or observations too long.
MovementOutcome storeMovementHeader(const common::SessionContext& ctx, const MovementKey& key,
                                    const MovementHeaderChange& change, Modo modo);

// "Registrada" -> "Anulada" reverses every line; "Anulada" -> "Registrada" applies them again
// and writes their serial-unit marks, refused when another document has taken one of the
// units since. The state is stored with its stock effect and the audit row of the mode; the
// same state again does nothing, so voiding twice reverses once.
MovementOutcome changeMovementState(const common::SessionContext& ctx, const MovementKey& key,
                                    std::string_view estado, Modo modo);

// Leaving the editor: a document without lines goes back to "Iniciada" (stored, audit row of
// the mode) so that its number is reused. Returns whether it did.
bool leaveMovement(const common::SessionContext& ctx, const MovementKey& key, Modo modo);

}  // namespace inventory
