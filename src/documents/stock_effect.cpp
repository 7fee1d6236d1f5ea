/*
 * Decides whether a document's lines touch stock and applies each line. voidMovesStock says
 * whether voiding or restoring a document moves its stock. Warehouses caches warehouse names
 * resolved through companyWarehouse. serialCodes lists the line codes that name serial units.
 * moveLine writes or frees the document's mark on a serial unit and then moves the quantity
 * through inventory::move. The direction comes from the document type's efecto, and markColumn
 * picks the mark column by whether the type is a sale.
 */
#include "documents/stock_effect.h"

namespace documents {

inventory::MarkColumn markColumn(const DocumentType& tipo) {
  return tipo.venta ? inventory::MarkColumn::Salida : inventory::MarkColumn::Entrada;
}

namespace {

// Whether the other document of a delivery note invoiced by conversion is registered: the
// document `numero` of type `codigo` that names this one back in its `enlace` column. An
// invoice made from a quotation carries the quotation's delivery-note number too, but the
// note does not name it back.
bool partnerRegistered(db::Transaction& tx, const DocumentKey& key, const char* codigo, long long numero,
                       const char* enlace) {
  // A number of zero or below returns false without querying, so the document counts as having no
  // registered partner.
  if (numero <= 0) return false;
  // The link column name is joined into the SQL text because a column cannot be a bind parameter;
  // the callers here pass only "Factura" or "Remision".
  auto partner = tx.query(std::string("SELECT Estado, ") + enlace + " AS Enlace FROM documentos_maestro WHERE "
                          "Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero")
                     .bind("Empresa", key.empresa)
                     .bind("Sucursal", key.sucursal)
                     .bind("Documento", codigo)
                     .bind("Numero", numero)
                     .optional();
  // All three must hold. For example, FV 12 with Remision 7 counts as linked only if RV 7 exists,
  // is "Registrada" and has Factura = 12.
  return partner && partner->text("Estado") == "Registrada" && partner->integer("Enlace") == key.numero;
}

}  // namespace

bool voidMovesStock(db::Transaction& tx, const DocumentKey& key, const db::Row& header) {
  // Types with efecto 0 never move stock, whatever their links.
  if (documentType(key.documento).efecto == 0) return false;
  // An invoice moves stock only when no registered delivery note names it back; the delivery-note
  // case below mirrors this with the columns swapped.
  if (key.documento == "FV") return !partnerRegistered(tx, key, "RV", header.integer("Remision"), "Factura");
  if (key.documento == "RV") return !partnerRegistered(tx, key, "FV", header.integer("Factura"), "Remision");
  // Every other stock-moving type moves stock on void or restore.
  return true;
}

std::optional<inventory::Warehouse> companyWarehouse(db::Transaction& tx, const common::SessionContext& ctx,
                                                     const std::string& nombre) {
  return inventory::Warehouse::of(tx, ctx.empresa(), nombre);
}

const std::optional<inventory::Warehouse>& Warehouses::operator[](const std::string& nombre) {
  auto at = known_.find(nombre);
  // The first lookup of a name queries and stores the result, nullopt included, so an unknown name
  // is also read only once. The returned reference stays valid because std::map never moves its
  // nodes on insert.
  if (at == known_.end()) at = known_.emplace(nombre, companyWarehouse(tx_, ctx_, nombre)).first;
  return at->second;
}

std::set<std::string> serialCodes(db::Transaction& tx, const DocumentKey& key) {
  std::set<std::string> out;
  // Only codes flagged Unico = 1 in productos_codigos are kept; DISTINCT and the set both drop a
  // code repeated across lines.
  for (const db::Row& row :
       tx.query("SELECT DISTINCT o.Codigo FROM documentos_detalle d JOIN productos_codigos o ON o.Codigo = d.Codigo "
                "WHERE d.Empresa = :Empresa AND d.Sucursal = :Sucursal AND d.Documento = :Documento AND "
                "d.Numero = :Numero AND o.Unico = 1")
           .bind("Empresa", key.empresa)
           .bind("Sucursal", key.sucursal)
           .bind("Documento", key.documento)
           .bind("Numero", key.numero)
           .all())
    out.insert(row.text("Codigo"));
  return out;
}

Outcome moveLine(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                 const LineMove& line) {
  auto bodega = companyWarehouse(tx, ctx, line.bodega);
  // An unknown warehouse refuses before any mark or quantity is written.
  if (!bodega) return Outcome::refused(Refusal::Bodega, kSeleccioneBodega);
  return moveLine(tx, key, line, *bodega);
}

Outcome moveLine(db::Transaction& tx, const DocumentKey& key, const LineMove& line, const inventory::Warehouse& bodega) {
  const DocumentType& tipo = documentType(key.documento);
  // efecto is cast straight to inventory::Direction; a reversal flips it with opposite.
  auto direction = static_cast<inventory::Direction>(tipo.efecto);
  if (line.reverse) {
    // A reversal frees this document's mark on a serial line and is never refused.
    if (line.serial) inventory::clearUnit(tx, line.codigo, markColumn(tipo), mark(key));
    direction = inventory::opposite(direction);
  } else if (auto holder = line.serial ? inventory::markUnit(tx, line.codigo, markColumn(tipo), mark(key))
                                       : std::nullopt) {
    return Outcome::refused(Refusal::UnidadProcesada, kProcesado + *holder);
  }
  // The cost is passed only when applying; a reversal passes no cost.
  inventory::move(tx, {line.plu, bodega, line.cantidad, direction, line.reverse ? std::nullopt : line.costo});
  return {};
}

}  // namespace documents
