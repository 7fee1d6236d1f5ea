/*
 * Deletes one whole document, but only when nothing still depends on it. deleteDocument checks the
 * type's edit permission; then, in one transaction, it locks the header and collects in words
 * everything that would be left behind, refusing with that list if it is not empty. Otherwise it
 * clears the document's serial-unit marks, deletes its lines, running totals and header in that
 * order, and writes the audit row.
 */
#include "documents/document_delete.h"

#include <string>
#include <vector>

#include "common/audit.h"
#include "common/permissions.h"
#include "common/text_case.h"
#include "documents/document_transaction.h"
#include "documents/payment_forms.h"
#include "documents/stock_effect.h"

namespace documents {

namespace {

// This clause picks the document's own rows. kWhereCrossing instead finds rows in other tables
// that name this document as their crossing document, through the same four bound names.
constexpr const char* kWhereKey =
    " WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero";
constexpr const char* kWhereCrossing =
    " WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND TipoDocumentoCruce = :Documento AND "
    "NumeroDocumentoCruce = :Numero";

// The statements below are fixed texts; only the key is bound.
std::int64_t countOf(db::Transaction& tx, const std::string& sql, const DocumentKey& key) {
  // countOf and execute bind the same four names, which is why kWhereCrossing also uses :Documento
  // and :Numero for its crossing columns.
  return tx.query("SELECT COUNT(*) AS n " + sql)
      .bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero)
      .one()
      .integer("n");
}

void execute(db::Transaction& tx, const std::string& sql, const DocumentKey& key) {
  tx.query(sql)
      .bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero)
      .execute();
}

// What the document still carries that deleting it would leave behind, in words.
std::vector<std::string> leftovers(db::Transaction& tx, const DocumentKey& key, const db::Row& head) {
  std::vector<std::string> found;
  // A voided document is not stopped by its lines or its payment columns, but cheques, deposits,
  // returns and posting stop it either way.
  bool anulada = head.text("Estado") == "Anulada";
  // Lines count as stock movement only for types whose effect is non-zero.
  if (!anulada && documentType(key.documento).efecto != 0 &&
      countOf(tx, std::string("FROM documentos_detalle") + kWhereKey, key) > 0)
    found.emplace_back("movimientos de inventario");
  if (!anulada && holdsPayment(head)) found.emplace_back("pagos registrados");
  if (countOf(tx, std::string("FROM cheques") + kWhereCrossing, key) > 0 ||
      countOf(tx, std::string("FROM consignaciones") + kWhereCrossing, key) > 0)
    found.emplace_back("cheques o consignaciones");
  if (countOf(tx, std::string("FROM devoluciones_maestro") + kWhereCrossing, key) > 0)
    found.emplace_back("devoluciones");
  if (head.integer("Contabilizado") != 0) found.emplace_back("asiento contable");
  return found;
}

// The list is joined as words: ["a"] gives "a", and ["a","b","c"] gives "a, b y c". A voided
// document is refused outright; any other is told to be voided instead.
std::string refusalText(const DocumentKey& key, const std::vector<std::string>& found, bool anulada) {
  std::string list;
  for (std::size_t i = 0; i < found.size(); ++i)
    list += (i == 0 ? "" : i + 1 == found.size() ? " y " : ", ") + found[i];
  return "La " + std::string(documentType(key.documento).nombre) + " " + std::to_string(key.numero) + " tiene " +
         list + (anulada ? "; no se puede eliminar." : "; anúlela en lugar de eliminarla.");
}

// A unit still marked with this document would stay held by a number that no longer exists.
void releaseUnits(db::Transaction& tx, const DocumentKey& key) {
  // This runs before the deletes below, while the document's rows still exist for serialCodes to
  // read.
  auto column = markColumn(documentType(key.documento));
  for (const std::string& codigo : serialCodes(tx, key)) inventory::clearUnit(tx, codigo, column, mark(key));
}

Outcome deleteIn(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key) {
  auto head = lockHeader(tx, key);
  if (!head) return missing(key);
  if (auto found = leftovers(tx, key, *head); !found.empty())
    return Outcome::refused(Refusal::Datos, refusalText(key, found, head->text("Estado") == "Anulada"));
  releaseUnits(tx, key);
  // The lines and running totals are deleted before the header they belong to.
  execute(tx, std::string("DELETE FROM documentos_detalle") + kWhereKey, key);
  execute(tx, std::string("DELETE FROM documentos_totales") + kWhereKey, key);
  execute(tx, std::string("DELETE FROM documentos_maestro") + kWhereKey, key);
  const DocumentType& tipo = documentType(key.documento);
  // The audit action is "ELIMINA " followed by the type's upper-cased singular name; the
  // upper-cased plural is passed as well.
  common::audit(tx, ctx, "ELIMINA " + common::upperCase(tipo.nombre), common::upperCase(tipo.nombres),
                auditKey(key));
  return {};
}

}  // namespace

Outcome deleteDocument(const common::SessionContext& ctx, const DocumentKey& key) {
  // The permission is checked before any transaction. The refusal here keeps the full shared text,
  // whereas conversion cuts off its prefix.
  if (!perm::allowed(ctx.vPermisos, documentType(key.documento).permisoEditar))
    return Outcome::refused(Refusal::Permiso, std::string(perm::kRefusal));
  return inTransaction(ctx, [&](db::Transaction& tx) { return deleteIn(tx, ctx, key); });
}

}  // namespace documents
