// documents/return_rules.h — returns (DV) of one registered sales or purchase document: its
// number, the crossed document and its checks, the lines with their stock, voiding and
// restoring, leaving and deleting. Each action is one transaction with its audit row: a line,
// its stock movement (inventory/stock), the totals routine and the header state commit
// together; a refused action writes nothing.
//
//   auto key = documents::createReturn(ctx);
//   auto r = documents::chooseCrossing(ctx, key, "FV", "12", documents::CrossingTrigger::Numero);
//   if (!r) return ui::error(*this, r.message);
//   r = documents::addReturnLine(ctx, key, {.codigo = "P1", .cantidad = "2"});
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/session_context.h"
#include "db/row.h"
#include "documents/lifecycle.h"

namespace documents {

struct ReturnKey {
  std::string empresa;   // RazonSocial
  std::string sucursal;  // the branch's Nombre
  long long numero = 0;
  bool operator==(const ReturnKey&) const = default;
};

// "Empresa-Sucursal-12": the RegistroAfectado of its header audit rows.
std::string returnAuditKey(const ReturnKey& key);

enum class ReturnRefusal {
  None,
  Tipo,       // no crossed type chosen
  Numero,     // the crossed number is missing, unknown, voided, without lines or taken
  Codigo,     // the code names no line of the crossed document
  Cantidad,   // the quantity is no number, not above 0, or more than the document holds
  Anulada,    // the return is voided
  Permiso,    // the session lacks the permission
  Datos,      // anything else the user must put right
};

struct ReturnOutcome {
  ReturnRefusal refusal = ReturnRefusal::None;
  std::string message;  // without "ERROR: "
  explicit operator bool() const { return refusal == ReturnRefusal::None; }
  static ReturnOutcome refused(ReturnRefusal r, std::string m) { return {r, std::move(m)}; }
};

// Limits of the return actions; the integrator may change them at start.
struct ReturnOptions {
  // Times an action is begun again after its transaction was chosen as a deadlock victim.
  int deadlockAttempts = 5;
  // New numbers tried one after another when other sessions took them meanwhile.
  int numberAttempts = 200;
  // The largest quantity a line takes.
  double maxQuantity = 1e12;
};
ReturnOptions& returnOptions();

// The crossed types: "RC", "FC" (to a supplier) and "RV", "FV" (from a customer).
bool isReturnCrossType(std::string_view tipo);
// "Devolución a proveedor" for RC and FC, "Devolución de cliente" for RV and FV.
std::string returnConcept(std::string_view tipo);

// How the crossed document was paid, as the totals routine takes it: "Efectivo" or "Credito"
// when one form paid it all, "" for a split payment.
std::string settlementKind(const db::Row& crossedHeader);

// A new return of the session's company and branch: the lowest number left "Iniciada" is
// reused (taken by one conditional update, so a second session moves on), else the highest
// + 1, retried on a duplicate key. Stored at once as "Registrada" with no crossed document,
// the user, today and now, with the audit row "CREA DEVOLUCIÓN".
ReturnKey createReturn(const common::SessionContext& ctx);
// Opening in "Editando": an "Iniciada" return becomes "Registrada" (audit "EDITA DEVOLUCIÓN").
void reopenReturn(const common::SessionContext& ctx, const ReturnKey& key);

// The header row (every column); nullopt when the return does not exist.
std::optional<db::Row> returnHeader(const common::SessionContext& ctx, const ReturnKey& key);
// Its lines, every column, ORDER BY Id ASC.
std::vector<db::Row> returnLines(const common::SessionContext& ctx, const ReturnKey& key);

// Header columns the editor lets the user change; only those set are written.
struct ReturnHeaderChange {
  std::optional<std::string> fecha;          // as the date box holds it: dd/MM/yyyy
  std::optional<std::string> observaciones;  // up to 255 characters
};
// Stores the change with the audit row of the mode ("CREA DEVOLUCIÓN" / "EDITA DEVOLUCIÓN").
// Refused for a date that is not one or observations too long.
ReturnOutcome storeReturnHeader(const common::SessionContext& ctx, const ReturnKey& key,
                                const ReturnHeaderChange& change, Modo modo);

// What made the editor check the crossed document: the type box chosen, or the number box left.
enum class CrossingTrigger { Tipo, Numero };

// The crossed document as the editor's boxes hold it. Choosing a type stores it with its
// concept (and an audit row) even before a number is typed. With both filled the document
// must exist in the return's company and branch, not be voided, have lines, and be crossed by
// no other return that is not voided; a number another return holds is emptied (stored,
// with the audit row). A document that passes is stored as the crossing. What was stored
// stays when a later check refuses. Refused, writing nothing, on a voided return and when the
// return already holds lines of another document.
struct CrossingCheck {
  ReturnOutcome outcome;
  bool numeroVaciado = false;  // the number box must be emptied
};
CrossingCheck chooseCrossing(const common::SessionContext& ctx, const ReturnKey& key, std::string_view tipo,
                             std::string_view numero, CrossingTrigger trigger, Modo modo);

// The code box left: the crossed document's first line of the PLU typed (bar codes and other
// codes find nothing), every column, with CantidadDocumento: the quantity of all its lines of
// that PLU. The crossed document is checked again as chooseCrossing does.
struct CrossedLine {
  ReturnOutcome outcome;
  std::optional<db::Row> linea;
};
CrossedLine lookupCrossedLine(const common::SessionContext& ctx, const ReturnKey& key, std::string_view codigo);

struct ReturnLineDraft {
  std::string codigo;    // the PLU as typed
  std::string cantidad;  // the box's text; "1.5" is 1,5
};
// Refused, writing nothing, on a voided return, without a valid crossed document (checked
// again under its lock), for a code that names none of its lines, for a quantity that is no
// number or not above 0, and when the quantity and what this return already holds of the
// PLU pass the document's quantity. The line moves stock in its warehouse through the stock
// rule (a composite moves its components): in from a customer, out to a supplier.
ReturnOutcome addReturnLine(const common::SessionContext& ctx, const ReturnKey& key, const ReturnLineDraft& draft);

// The confirmed deletion: audit row "ELIMINA PRODUCTO DE DEVOLUCIÓN" (Codigo-Nombre), its
// stock reversed, the row deleted, the totals recomputed. Refused on a voided return.
ReturnOutcome deleteReturnLine(const common::SessionContext& ctx, const ReturnKey& key, std::int64_t lineId);

// "Registrada" -> "Anulada" reverses every line; "Anulada" -> "Registrada" applies them again,
// refused when the crossed document was voided or another return crosses it since. The state
// is stored with its stock effect and the audit row of the mode; the same state again does
// nothing.
ReturnOutcome changeReturnState(const common::SessionContext& ctx, const ReturnKey& key, std::string_view estado,
                                Modo modo);

// Leaving the editor: a return without lines goes back to "Iniciada" (audit row of the mode)
// so that its number is reused. Returns whether it did.
bool leaveReturn(const common::SessionContext& ctx, const ReturnKey& key, Modo modo);

// Deleting from the list needs the edit permission (44). A return whose lines moved stock
// (registered with lines) or that was posted is refused; a voided or empty one is removed
// with its lines and the audit row "ELIMINA DEVOLUCIÓN".
ReturnOutcome deleteReturn(const common::SessionContext& ctx, const ReturnKey& key);

}  // namespace documents
