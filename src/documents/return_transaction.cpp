/*
 * Implements the steps that the return actions share, each one working inside the transaction of
 * the action that calls it. An action locks its own return's header first with lockReturnHeader
 * and then, when it touches a crossing, the crossed document's header with lockCrossedDocument, so
 * its later unlocked reads of other returns see what earlier holders of that lock committed.
 * Statements on the return and on the crossed document are built by returnQuery and crossingQuery,
 * which bind the key's company and branch. A line change then goes through moveReturnLine for
 * stock, totalizeReturn for the totals routine and returnOwedChanged for the third party's credit.
 */
#include "documents/return_transaction.h"

#include <cerrno>
#include <cstdlib>

#include "common/audit.h"
#include "common/text_case.h"
#include "inventory/stock.h"
#include "treasury/open_items.h"

namespace documents {

namespace {

ReturnOutcome refuse(ReturnRefusal r, std::string m) { return ReturnOutcome::refused(r, std::move(m)); }

// Only RV and FV count as customer-side; every other type, RC and FC included, takes the supplier
// direction in moveReturnLine.
bool fromCustomer(std::string_view tipo) { return tipo == "RV" || tipo == "FV"; }

// A statement on the crossed document: :Empresa and :Sucursal of the return, :Documento and :Cruce.
db::Query crossingQuery(db::Transaction& tx, const ReturnKey& key, std::string_view tipo, long long numero,
                        std::string sql) {
  // The crossed number is bound as :Cruce, not :Numero, so a statement can still bind the return's
  // own number under another name, as :Propia does in lockCrossedDocument.
  db::Query q = tx.query(std::move(sql));
  q.bind("Empresa", key.empresa).bind("Sucursal", key.sucursal).bind("Documento", tipo).bind("Cruce", numero);
  return q;
}

}  // namespace

// Callers chain further binds on the returned query, such as :Plu, :Id or :Estado.
db::Query returnQuery(db::Transaction& tx, const ReturnKey& key, std::string sql) {
  db::Query q = tx.query(std::move(sql));
  q.bind("Empresa", key.empresa).bind("Sucursal", key.sucursal).bind("Numero", key.numero);
  return q;
}

// FOR UPDATE makes a second action on the same return wait here until the first one commits or
// rolls back, which is why every action calls this before anything else.
std::optional<db::Row> lockReturnHeader(db::Transaction& tx, const ReturnKey& key) {
  return returnQuery(tx, key,
                     "SELECT * FROM devoluciones_maestro WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                     "Numero = :Numero FOR UPDATE")
      .optional();
}

ReturnOutcome returnMissing(const ReturnKey& key) {
  return refuse(ReturnRefusal::Datos, "No existe la devolución " + std::to_string(key.numero));
}

ReturnOutcome returnVoided() {
  return refuse(ReturnRefusal::Anulada, "La devolución está anulada. Restáurela para modificar sus productos.");
}

void auditReturnHeader(db::Transaction& tx, const common::SessionContext& ctx, const ReturnKey& key, Modo modo) {
  common::audit(tx, ctx, modo == Modo::Creando ? "CREA DEVOLUCIÓN" : "EDITA DEVOLUCIÓN", "DEVOLUCIONES",
                returnAuditKey(key));
}

void storeReturnState(db::Transaction& tx, const ReturnKey& key, std::string_view estado) {
  returnQuery(tx, key,
              "UPDATE devoluciones_maestro SET Estado = :Estado WHERE Empresa = :Empresa AND Sucursal = :Sucursal "
              "AND Numero = :Numero")
      .bind("Estado", estado)
      .execute();
}

// Accepts only a trimmed base-10 text of at most 10 characters that strtoll consumes whole and
// that lies in 1..2147483647: " 12 " gives 12, while "12a" (end not at the terminator), "0", "-5"
// and "3000000000" give nullopt.
std::optional<long long> crossedNumber(std::string_view numero) {
  const std::string text = common::trimmed(numero);
  if (text.empty() || text.size() > 10) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno only on failure, so it is cleared first to tell an overflow apart from a
  // stale value.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value <= 0 || value > 2147483647) return std::nullopt;
  return value;
}

// Only form is checked here, with no database read; the type is tested first, so when both boxes
// are empty the refusal is Tipo.
ReturnOutcome crossingPresence(std::string_view tipo, std::string_view numero) {
  if (!isReturnCrossType(tipo))
    return refuse(ReturnRefusal::Tipo, "Seleccione el tipo de documento a devolver");
  if (!crossedNumber(numero)) return refuse(ReturnRefusal::Numero, "Digite el numero de documento a devolver");
  return {};
}

// Every change of a crossing, or of the state of a return that has one, holds the crossed
// header's lock: two returns of one document queue on it. The other returns are then read
// without locks, in the view the transaction opens after the lock was granted, so the second
// sees the first's crossing; locking them instead would take them in the opposite order to
// the actions that lock their own return first.
CrossedDocument lockCrossedDocument(db::Transaction& tx, const ReturnKey& key, std::string_view tipo,
                                    long long numero, bool conLineas) {
  // The header is locked even when a later check refuses, so a concurrent crossing of the same
  // document waits until this transaction ends.
  auto header = crossingQuery(tx, key, tipo, numero,
                              "SELECT * FROM documentos_maestro WHERE Empresa = :Empresa AND Sucursal = :Sucursal "
                              "AND Documento = :Documento AND Numero = :Cruce FOR UPDATE")
                    .optional();
  // Voided and abandoned ("Iniciada") returns and this return itself are ignored; when several
  // others qualify, the lowest number is reported.
  auto otra = crossingQuery(tx, key, tipo, numero,
                            "SELECT Numero FROM devoluciones_maestro WHERE Empresa = :Empresa AND "
                            "Sucursal = :Sucursal AND TipoDocumentoCruce = :Documento AND "
                            "NumeroDocumentoCruce = :Cruce AND Numero <> :Propia AND Estado NOT IN "
                            "('Anulada', 'Iniciada') ORDER BY Numero LIMIT 1")
                  .bind("Propia", key.numero)
                  .optional();
  // This check runs before the existence check, so a taken document is reported with the holder's
  // number in otra and no header.
  if (otra)
    return {refuse(ReturnRefusal::Numero, "El documento digitado ya esta asociado a la Devolución No." +
                                              std::to_string(otra->integer("Numero"))),
            {}, otra->integer("Numero")};
  if (!header) return {refuse(ReturnRefusal::Numero, "El documento ingresado no existe")};
  if (header->text("Estado") == "Anulada")
    return {refuse(ReturnRefusal::Numero,
                   "El documento ingresado se encuentra anulado, por lo tanto no es posible hacer una devolución")};
  // With conLineas set, one line is enough; the query only probes for existence with LIMIT 1.
  if (conLineas && !crossingQuery(tx, key, tipo, numero,
                                  "SELECT 1 FROM documentos_detalle WHERE Empresa = :Empresa AND "
                                  "Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Cruce LIMIT 1")
                        .optional())
    return {refuse(ReturnRefusal::Numero, "El documento ingresado no contiene productos para devolver")};
  // Success carries the locked header, used by callers for the settlement kind, and leaves otra
  // empty.
  return {{}, std::move(header), {}};
}

// The subquery sums every line of the PLU, so a PLU entered as 3 and then 1 gives
// CantidadDocumento 4, while the other columns come from the line with the lowest Id. Only an
// exact Plu matches.
std::optional<db::Row> crossedLineFor(db::Transaction& tx, const ReturnKey& key, std::string_view tipo,
                                      long long numero, std::string_view plu) {
  return crossingQuery(tx, key, tipo, numero,
                       "SELECT d.*, (SELECT SUM(x.Cantidad) FROM documentos_detalle x WHERE x.Empresa = d.Empresa "
                       "AND x.Sucursal = d.Sucursal AND x.Documento = d.Documento AND x.Numero = d.Numero AND "
                       "x.Plu = d.Plu) AS CantidadDocumento FROM documentos_detalle d WHERE d.Empresa = :Empresa AND "
                       "d.Sucursal = :Sucursal AND d.Documento = :Documento AND d.Numero = :Cruce AND d.Plu = :Plu "
                       "ORDER BY d.Id LIMIT 1")
      .bind("Plu", plu)
      .optional();
}

// The warehouse is looked up by the line's Bodega name within the company. Direction traced: FV
// Apply moves In and FV Reverse moves Out; RC Apply moves Out and RC Reverse moves In.
ReturnOutcome moveReturnLine(db::Transaction& tx, const ReturnKey& key, std::string_view tipo, const db::Row& line,
                             ReturnSense sense) {
  const std::string nombre = line.text("Bodega");
  auto bodega = inventory::Warehouse::of(tx, key.empresa, nombre);
  if (!bodega)
    return refuse(ReturnRefusal::Datos, "La bodega " + nombre + " de la devolución ya no es una bodega de la empresa");
  auto direction = fromCustomer(tipo) ? inventory::Direction::In : inventory::Direction::Out;
  if (sense == ReturnSense::Reverse) direction = inventory::opposite(direction);
  inventory::move(tx, {.plu = line.text("Plu"), .bodega = *bodega, .cantidad = line.number("Cantidad"),
                       .direction = direction});
  return {};
}

// Reads without a lock, using the key's company and branch with the type and number stored on the
// return header.
std::optional<db::Row> crossedHeader(db::Transaction& tx, const ReturnKey& key, const db::Row& head) {
  return crossingQuery(tx, key, head.text("TipoDocumentoCruce"), head.integer("NumeroDocumentoCruce"),
                       "SELECT * FROM documentos_maestro WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                       "Documento = :Documento AND Numero = :Cruce")
      .optional();
}

// The fourth argument is the settlement kind, or an empty string when no crossed header is given,
// the same value settlementKind yields for a split payment.
void totalizeReturn(db::Transaction& tx, const ReturnKey& key, const std::optional<db::Row>& crossed) {
  tx.query("CALL totaliza_devoluciones(:Variable1, :Variable2, :Variable3, :Variable4)")
      .bind("Variable1", key.empresa)
      .bind("Variable2", key.sucursal)
      .bind("Variable3", key.numero)
      .bind("Variable4", crossed ? settlementKind(*crossed) : std::string())
      .execute();
}

// The key is rebuilt from the header row's own Empresa, Sucursal and Numero, so callers need to
// pass only the row.
std::optional<std::string> returnThirdParty(db::Transaction& tx, const db::Row& returnHeader) {
  const ReturnKey key{returnHeader.text("Empresa"), returnHeader.text("Sucursal"), returnHeader.integer("Numero")};
  auto crossed = crossedHeader(tx, key, returnHeader);
  if (!crossed) return std::nullopt;
  return crossed->text("Tercero");
}

// Does nothing when no crossed document is found; otherwise it refreshes the credit of the crossed
// document's Tercero.
void returnOwedChanged(db::Transaction& tx, const db::Row& returnHeader) {
  if (auto tercero = returnThirdParty(tx, returnHeader)) treasury::refreshCredit(tx, *tercero);
}

}  // namespace documents
