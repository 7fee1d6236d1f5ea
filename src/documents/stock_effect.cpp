#include "documents/stock_effect.h"

namespace documents {

inventory::MarkColumn markColumn(const DocumentType& tipo) {
  return tipo.venta ? inventory::MarkColumn::Salida : inventory::MarkColumn::Entrada;
}

bool movesStock(db::Transaction& tx, const DocumentKey& key, const db::Row& header) {
  const DocumentType& tipo = documentType(key.documento);
  if (tipo.efecto == 0) return false;
  if (key.documento != "FV" || header.number("Remision") <= 0) return true;
  // Made from that delivery note only when the note names this invoice back: an invoice made
  // from a quotation copies the quotation's delivery-note number too.
  auto remision = tx.query("SELECT Estado, Factura FROM documentos_maestro WHERE Empresa = :Empresa AND "
                           "Sucursal = :Sucursal AND Documento = 'RV' AND Numero = :Numero")
                      .bind("Empresa", key.empresa)
                      .bind("Sucursal", key.sucursal)
                      .bind("Numero", header.integer("Remision"))
                      .optional();
  return !(remision && remision->text("Estado") == "Registrada" &&
           remision->integer("Factura") == key.numero);
}

std::optional<inventory::Warehouse> companyWarehouse(db::Transaction& tx, const common::SessionContext& ctx,
                                                     const std::string& nombre) {
  return inventory::Warehouse::of(tx, ctx.empresa(), nombre);
}

Outcome moveLine(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                 const LineMove& line) {
  const DocumentType& tipo = documentType(key.documento);
  auto bodega = companyWarehouse(tx, ctx, line.bodega);
  if (!bodega) return Outcome::refused(Refusal::Bodega, kSeleccioneBodega);
  auto direction = static_cast<inventory::Direction>(tipo.efecto);
  if (line.reverse) {
    inventory::clearUnit(tx, line.codigo, markColumn(tipo), mark(key));
    direction = inventory::opposite(direction);
  } else if (auto holder = inventory::markUnit(tx, line.codigo, markColumn(tipo), mark(key))) {
    return Outcome::refused(Refusal::UnidadProcesada, kProcesado + *holder);
  }
  inventory::move(tx, {line.plu, *bodega, line.cantidad, direction, line.reverse ? std::nullopt : line.costo});
  return {};
}

}  // namespace documents
