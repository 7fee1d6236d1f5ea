// The lines of a return: adding one and deleting one, each with its stock and totals.
#include <cmath>

#include "common/amount_box.h"
#include "common/audit.h"
#include "common/text_case.h"
#include "documents/return_rules.h"
#include "documents/return_transaction.h"

namespace documents {

namespace {

// Shortens ReturnOutcome::refused for the refusal paths below.
ReturnOutcome refuse(ReturnRefusal r, std::string m) { return ReturnOutcome::refused(r, std::move(m)); }

// Quantities are compared as rounded hundredths, so float noise cannot tip a comparison: 2.5 gives
// 250, and 0.004 gives 0 and is then refused as not above zero.
long long cents(double quantity) { return std::llround(quantity * 100); }

// Fills `refusal` and returns nullopt on failure. Empty, unparsable or over-limit text (by
// absolute value, so a huge negative too) gets the "valid quantity" message first; anything left
// that rounds to zero or below, such as "-1" or "0.004", gets the "greater than zero" one.
std::optional<double> quantityOf(std::string_view text, ReturnOutcome& refusal) {
  auto cantidad = common::parseQuantity(text);
  if (common::trimmed(text).empty() || !cantidad || std::fabs(*cantidad) > returnOptions().maxQuantity) {
    refusal = refuse(ReturnRefusal::Cantidad, "Digite una cantidad válida.");
    return std::nullopt;
  }
  if (cents(*cantidad) <= 0) {
    refusal = refuse(ReturnRefusal::Cantidad, "Digite una cantidad mayor que cero.");
    return std::nullopt;
  }
  return cantidad;
}

// What this return holds of the PLU already, so that entering it twice cannot pass the document.
double alreadyReturned(db::Transaction& tx, const ReturnKey& key, std::string_view plu) {
  // IFNULL turns the sum for a PLU not yet on the return into 0, so the first entry compares only
  // its own quantity.
  return returnQuery(tx, key,
                     "SELECT IFNULL(SUM(Cantidad), 0) AS Cantidad FROM devoluciones_detalle WHERE Empresa = :Empresa "
                     "AND Sucursal = :Sucursal AND Numero = :Numero AND Plu = :Plu")
      .bind("Plu", plu)
      .one()
      .number("Cantidad");
}

// Copies name, warehouse, costs, prices, discount, taxes and type from the crossed line by its Id,
// so the return line prices exactly as the document did; only the key, code and quantity come from
// the caller.
db::Row insertLine(db::Transaction& tx, const ReturnKey& key, const std::string& codigo, const db::Row& crossed,
                   double cantidad) {
  returnQuery(tx, key,
              "INSERT INTO devoluciones_detalle (Empresa, Sucursal, Numero, Codigo, Plu, Nombre, Bodega, Costo, Precio, "
              "Descuento, PrecioConDescuento, Iva, IpoConsumo, CostoGravado, CostoIva, CostoExcluido, CostoExcento, "
              "Tipo, Cantidad) SELECT :Empresa, :Sucursal, :Numero, :Codigo, Plu, Nombre, Bodega, Costo, Precio, "
              "Descuento, PrecioConDescuento, Iva, IpoConsumo, CostoGravado, CostoIva, CostoExcluido, CostoExcento, "
              "Tipo, :Cantidad FROM documentos_detalle WHERE Id = :Linea")
      .bind("Codigo", codigo)
      .bind("Cantidad", cantidad)
      .bind("Linea", crossed.integer("Id"))
      .execute();
  // Reads the new row back because moveReturnLine needs its stored Plu, Bodega and Cantidad.
  return tx.query("SELECT * FROM devoluciones_detalle WHERE Id = LAST_INSERT_ID()").one();
}

// Order matters: the return's header is locked before the crossed document, and the crossed
// document before any unlocked read. The code is trimmed and upper-cased before matching Plu.
ReturnOutcome addLineIn(db::Transaction& tx, const ReturnKey& key, const ReturnLineDraft& draft) {
  auto head = lockReturnHeader(tx, key);
  if (!head) return returnMissing(key);
  if (head->text("Estado") == "Anulada") return returnVoided();
  const std::string tipo = head->text("TipoDocumentoCruce");
  const long long cruce = head->integer("NumeroDocumentoCruce");
  if (auto r = crossingPresence(tipo, std::to_string(cruce)); !r) return r;
  CrossedDocument crossed = lockCrossedDocument(tx, key, tipo, cruce, true);
  if (!crossed.outcome) return crossed.outcome;
  const std::string codigo = common::upperCase(common::trimmed(draft.codigo));
  auto linea = crossedLineFor(tx, key, tipo, cruce, codigo);
  if (!linea)
    return refuse(ReturnRefusal::Codigo, "No se encontró productos con este código en el documento a devolver");
  ReturnOutcome refusal;
  auto cantidad = quantityOf(draft.cantidad, refusal);
  if (!cantidad) return refusal;
  const std::string plu = linea->text("Plu");
  // Example: the document holds 5 of the PLU and this return already holds 3; typing 2.5 gives 550
  // > 500 and is refused, while 2 gives 500 and passes.
  if (cents(*cantidad + alreadyReturned(tx, key, plu)) > cents(linea->number("CantidadDocumento")))
    return refuse(ReturnRefusal::Cantidad, "La cantidad a devolver no puede ser mayor a la cantidad del documento");

  db::Row line = insertLine(tx, key, codigo, *linea, *cantidad);
  // The state test uses the header as it was locked, so only the first line of an "Iniciada"
  // return marks it "Registrada".
  if (head->text("Estado") == "Iniciada") storeReturnState(tx, key, "Registrada");
  totalizeReturn(tx, key, crossed.header);
  // A refused move makes the outcome refused, so the transaction frame writes nothing and the
  // inserted line, state and totals above are not kept.
  if (auto r = moveReturnLine(tx, key, tipo, line, ReturnSense::Apply); !r) return r;
  returnOwedChanged(tx, *head);
  return {};
}

// Unlike adding, deleting takes no lock on the crossed document. The audit row is written before
// the stock reversal, so a refused reversal drops it together with the rest.
ReturnOutcome deleteLineIn(db::Transaction& tx, const common::SessionContext& ctx, const ReturnKey& key,
                           std::int64_t lineId) {
  auto head = lockReturnHeader(tx, key);
  if (!head) return returnMissing(key);
  if (head->text("Estado") == "Anulada") return returnVoided();
  // The line is matched to this return's key as well as its Id, so an Id belonging to another
  // return is not found and is refused.
  auto line = returnQuery(tx, key,
                          "SELECT * FROM devoluciones_detalle WHERE Id = :Id AND Empresa = :Empresa AND "
                          "Sucursal = :Sucursal AND Numero = :Numero FOR UPDATE")
                  .bind("Id", lineId)
                  .optional();
  if (!line)
    return refuse(ReturnRefusal::Datos, "El producto ya no está en la devolución " + std::to_string(key.numero));
  common::audit(tx, ctx, "ELIMINA PRODUCTO DE DEVOLUCIÓN", "DEVOLUCIONES",
                line->text("Codigo") + "-" + line->text("Nombre"));
  if (auto r = moveReturnLine(tx, key, head->text("TipoDocumentoCruce"), *line, ReturnSense::Reverse); !r) return r;
  returnQuery(tx, key,
              "DELETE FROM devoluciones_detalle WHERE Id = :Id AND Empresa = :Empresa AND Sucursal = :Sucursal AND "
              "Numero = :Numero")
      .bind("Id", lineId)
      .execute();
  // Totals run after the DELETE so the removed line no longer counts; an unlocked crossed header,
  // or none, supplies the settlement kind.
  totalizeReturn(tx, key, crossedHeader(tx, key, *head));
  returnOwedChanged(tx, *head);
  return {};
}

}  // namespace

// Each entry point runs its action whole in one transaction, begun again after a deadlock up to
// returnOptions().deadlockAttempts times and committed only when the outcome is not refused.
ReturnOutcome addReturnLine(const common::SessionContext& ctx, const ReturnKey& key, const ReturnLineDraft& draft) {
  return inReturnTransaction(ctx, [&](db::Transaction& tx) { return addLineIn(tx, key, draft); });
}

ReturnOutcome deleteReturnLine(const common::SessionContext& ctx, const ReturnKey& key, std::int64_t lineId) {
  return inReturnTransaction(ctx, [&](db::Transaction& tx) { return deleteLineIn(tx, ctx, key, lineId); });
}

}  // namespace documents
