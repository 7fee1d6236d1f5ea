/*
 * Moves a document between "Registrada" and "Anulada" in one transaction. changeState validates
 * the target state, locks the third party's credit and then the document header, and refuses to
 * void while a registered return with lines crosses the document. When voidMovesStock says the
 * move carries stock, moveLines reverses or reapplies each line through moveLine; then the new
 * state is written, the credit is refreshed and the audit row of the mode is added. A refusal
 * anywhere leaves the transaction to undo what was already applied.
 */
#include <optional>
#include <set>
#include <vector>

#include "documents/document_transaction.h"
#include "documents/lifecycle.h"
#include "documents/stock_effect.h"
#include "treasury/credit.h"

namespace documents {

namespace {

// Only the columns moveLines needs are read; ORDER BY Id moves lines in the order they were
// entered.
std::vector<db::Row> linesOf(db::Transaction& tx, const DocumentKey& key) {
  return tx
      .query("SELECT Codigo, Plu, Bodega, Cantidad FROM documentos_detalle WHERE Empresa = :Empresa AND "
             "Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero ORDER BY Id")
      .bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero)
      .all();
}

// Voiding reverses every line; restoring applies them again and stops at the first unit that
// another document took meanwhile (the transaction then undoes what was applied).
Outcome moveLines(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key, bool reverse) {
  // Warehouses are resolved by name through one lookup object per call; a line whose warehouse is
  // not found refuses the whole change.
  Warehouses bodegas(tx, ctx);
  // Codes in this set move as single units, passed to moveLine as the `unidad` flag.
  std::set<std::string> serial = serialCodes(tx, key);
  for (const db::Row& line : linesOf(tx, key)) {
    const auto& bodega = bodegas[line.text("Bodega")];
    if (!bodega) return Outcome::refused(Refusal::Bodega, kSeleccioneBodega);
    std::string codigo = line.text("Codigo");
    bool unidad = serial.contains(codigo);
    // `reverse` is true when voiding, so each line's quantity goes back the opposite way from when
    // it was registered.
    Outcome r = moveLine(tx, key, {codigo, line.text("Plu"), bodega->name(), line.number("Cantidad"), reverse, {}, unidad},
                         *bodega);
    if (!r) return r;
  }
  return {};
}

// A registered return with lines brought the document's goods back already: voiding the document as
// well would bring them back twice. Returns queue on the document's lock, so none can slip in.
std::optional<long long> liveReturn(db::Transaction& tx, const DocumentKey& key) {
  // Only a "Registrada" return with at least one line counts, and the lowest number is reported.
  // LOCK IN SHARE MODE keeps the matched rows from changing until this transaction ends.
  auto row = tx.query("SELECT m.Numero FROM devoluciones_maestro m WHERE m.Empresa = :Empresa AND m.Sucursal = "
                      ":Sucursal AND m.TipoDocumentoCruce = :Documento AND m.NumeroDocumentoCruce = :Numero AND "
                      "m.Estado = 'Registrada' AND EXISTS (SELECT 1 FROM devoluciones_detalle l WHERE l.Empresa = "
                      "m.Empresa AND l.Sucursal = m.Sucursal AND l.Numero = m.Numero) ORDER BY m.Numero LIMIT 1 "
                      "LOCK IN SHARE MODE")
                 .bind("Empresa", key.empresa)
                 .bind("Sucursal", key.sucursal)
                 .bind("Documento", key.documento)
                 .bind("Numero", key.numero)
                 .optional();
  if (!row) return std::nullopt;
  return row->integer("Numero");
}

Outcome changeStateIn(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                      std::string_view estado, Modo modo) {
  // Any other target state is refused before any lock is taken.
  if (estado != "Registrada" && estado != "Anulada")
    return Outcome::refused(Refusal::Datos, "Estado no válido: " + std::string(estado));
  // The credit lock is taken before the header lock, which fixes the order in which concurrent
  // state changes queue.
  treasury::lockCreditOfDocument(tx, key);
  auto head = lockHeader(tx, key);
  if (!head) return missing(key);
  std::string previo = head->text("Estado");
  // Asking for the current state again succeeds with no write and no audit row.
  if (previo == estado) return {};
  // Only the pairs Registrada→Anulada and Anulada→Registrada can move stock; another stored state
  // changes with no stock effect.
  bool voids = previo == "Registrada" && estado == "Anulada";
  bool restores = previo == "Anulada" && estado == "Registrada";
  if (voids)
    if (auto devolucion = liveReturn(tx, key))
      return Outcome::refused(Refusal::Datos, "Este documento tiene la devolución No. " +
                                                  std::to_string(*devolucion) +
                                                  " registrada; anule primero la devolución.");
  // Stock moves only when voidMovesStock says so for this header; a refused line returns here
  // before the state is written.
  if ((voids || restores) && voidMovesStock(tx, key, *head)) {
    Outcome r = moveLines(tx, ctx, key, voids);
    if (!r) return r;
  }
  tx.query("UPDATE documentos_maestro SET Estado = :Estado WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
           "Documento = :Documento AND Numero = :Numero")
      .bind("Estado", estado)
      .bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero)
      .execute();
  // The Tercero comes from the header as locked, so the credit refreshed is that of the document's
  // own third party.
  treasury::refreshCreditOfDocument(tx, key.documento, head->text("Tercero"));
  auditHeader(tx, ctx, key, modo);
  return {};
}

}  // namespace

// The action runs inside inTransaction, so a refused outcome from changeStateIn undoes any stock
// already moved.
Outcome changeState(const common::SessionContext& ctx, const DocumentKey& key, std::string_view estado, Modo modo) {
  return inTransaction(ctx, [&](db::Transaction& tx) { return changeStateIn(tx, ctx, key, estado, modo); });
}

}  // namespace documents
