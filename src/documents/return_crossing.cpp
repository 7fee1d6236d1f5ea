// The crossed document of a return: choosing it, and finding its line for a code.
#include "common/text_case.h"
#include "documents/return_rules.h"
#include "documents/return_transaction.h"

namespace documents {

namespace {

ReturnOutcome refuse(ReturnRefusal r, std::string m) { return ReturnOutcome::refused(r, std::move(m)); }

// True when the return has at least one detail line; LIMIT 1 stops the query at the first match,
// so only existence is read.
bool hasLines(db::Transaction& tx, const ReturnKey& key) {
  return returnQuery(tx, key,
                     "SELECT 1 FROM devoluciones_detalle WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                     "Numero = :Numero LIMIT 1")
      .optional()
      .has_value();
}

// Writes the crossed type and number together with the concept that returnConcept derives from the
// type; a number of 0 keeps the type with no number chosen.
void storeCrossing(db::Transaction& tx, const ReturnKey& key, std::string_view tipo, long long numero) {
  returnQuery(tx, key,
              "UPDATE devoluciones_maestro SET TipoDocumentoCruce = :Tipo, NumeroDocumentoCruce = :Cruce, "
              "Concepto = :Concepto WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Numero = :Numero")
      .bind("Tipo", tipo)
      .bind("Cruce", numero)
      .bind("Concepto", returnConcept(tipo))
      .execute();
}

// Lines already returned belong to the crossed document: it stays until they are deleted.
ReturnOutcome otherDocumentRefusal(db::Transaction& tx, const ReturnKey& key, const db::Row& head,
                                   std::string_view tipo, std::optional<long long> numero) {
  // `numero` is optional, so an empty or unreadable number never equals the stored one. Example:
  // stored FV-120 with lines passes for FV 120 but refuses FV 121, RC 120 or FV with no number.
  const std::string guardado = head.text("TipoDocumentoCruce");
  const long long cruce = head.integer("NumeroDocumentoCruce");
  if ((guardado == tipo && numero == cruce) || !hasLines(tx, key)) return {};
  return refuse(ReturnRefusal::Datos, "La devolución ya tiene productos del documento " + guardado + "-" +
                                          std::to_string(cruce) +
                                          "; elimínelos antes de cambiar el documento a devolver");
}

// The presence check decides whether the crossed document is locked at all, and `*numero` is read
// only after that check has passed.
CrossingCheck chooseIn(db::Transaction& tx, const common::SessionContext& ctx, const ReturnKey& key,
                       std::string_view tipo, std::string_view numeroText, CrossingTrigger trigger, Modo modo) {
  auto head = lockReturnHeader(tx, key);
  if (!head) return {returnMissing(key)};
  if (head->text("Estado") == "Anulada") return {returnVoided()};
  const auto numero = crossedNumber(numeroText);
  CrossingCheck check{crossingPresence(tipo, numeroText)};
  std::optional<CrossedDocument> crossed;
  if (check.outcome) crossed = lockCrossedDocument(tx, key, tipo, *numero, true);
  // The refusal for lines of another document overrides the presence result and returns before
  // anything is written.
  if (isReturnCrossType(tipo))
    if (auto r = otherDocumentRefusal(tx, key, *head, tipo, numero); !r) return {r};
  bool stored = false;
  // A type chosen is kept with its concept even before its number passes.
  if (trigger == CrossingTrigger::Tipo && isReturnCrossType(tipo)) {
    const bool mismo = head->text("TipoDocumentoCruce") == tipo;
    storeCrossing(tx, key, tipo, mismo ? head->integer("NumeroDocumentoCruce") : 0);
    stored = true;
  }
  // The crossed document's own outcome replaces the presence outcome. When `otra` is set, the
  // number is stored as 0 and `numeroVaciado` is raised, so the editor does not put the typed
  // number back.
  if (crossed) {
    check.outcome = crossed->outcome;
    if (crossed->otra) {
      storeCrossing(tx, key, tipo, 0);
      check.numeroVaciado = stored = true;
    } else if (crossed->outcome) {
      storeCrossing(tx, key, tipo, *numero);
      stored = true;
    }
  }
  // The audit row is written once, and only when one of the branches above wrote the header.
  if (stored) auditReturnHeader(tx, ctx, key, modo);
  return check;
}

// Works from the crossing stored in the header, not from the editor's boxes, and checks presence
// again on the stored number as text (0 becomes "0").
CrossedLine lookupIn(db::Transaction& tx, const ReturnKey& key, std::string_view codigo) {
  auto head = lockReturnHeader(tx, key);
  if (!head) return {returnMissing(key)};
  const std::string tipo = head->text("TipoDocumentoCruce");
  const std::string numero = std::to_string(head->integer("NumeroDocumentoCruce"));
  if (auto r = crossingPresence(tipo, numero); !r) return {r};
  const long long cruce = head->integer("NumeroDocumentoCruce");
  // The crossed document is locked and checked again on every lookup, so a change since it was
  // chosen is caught here.
  if (auto r = lockCrossedDocument(tx, key, tipo, cruce, true).outcome; !r) return {r};
  // The code is trimmed and upper-cased before matching, like the editor's upper-case code box.
  auto linea = crossedLineFor(tx, key, tipo, cruce, common::upperCase(common::trimmed(codigo)));
  if (!linea)
    return {refuse(ReturnRefusal::Codigo, "No se encontró productos con este código en el documento a devolver")};
  return {{}, std::move(linea)};
}

}  // namespace

// Each choice runs in its own return transaction.
CrossingCheck chooseCrossing(const common::SessionContext& ctx, const ReturnKey& key, std::string_view tipo,
                             std::string_view numero, CrossingTrigger trigger, Modo modo) {
  return inReturnTransaction(ctx, [&](db::Transaction& tx) { return chooseIn(tx, ctx, key, tipo, numero, trigger, modo); });
}

CrossedLine lookupCrossedLine(const common::SessionContext& ctx, const ReturnKey& key, std::string_view codigo) {
  return inReturnTransaction(ctx, [&](db::Transaction& tx) { return lookupIn(tx, key, codigo); });
}

}  // namespace documents
