/*
 * Adds and deletes a document's lines. addLineIn locks the header and looks the product up again
 * by its typed code. It then builds a Line from the draft and the product row and checks the
 * warehouse and stock rules the document type asks for. After that it inserts the row, recomputes
 * the totals and, for stock-moving types, moves the stock last. deleteLineIn reverses the stock
 * before it deletes the row and recomputes the totals. The type's efecto decides this: 0 moves no
 * stock, and a positive value passes a cost; venta selects the sale-side holder and price scales.
 */
#include "documents/lines.h"

#include <cmath>
#include <optional>

#include "documents/document_transaction.h"
#include "documents/line_costs.h"
#include "documents/stock_effect.h"
#include "masterdata/product_lookup.h"

namespace documents {

namespace {

// The row exactly as inserted: the draft's values completed from the product, plus the cost split
// by the product's own VAT class.
struct Line {
  std::string codigo, plu, nombre, iva, tipo, bodega, observaciones;
  double cantidad = 0, costo = 0, precio = 0, descuento = 0, precioConDescuento = 0, ipoConsumo = 0;
  LineCosts costos;
};

bool restrictionOn(const common::SessionContext& ctx) {
  // Off unless the company row is loaded and its RestringirExistencias is exactly 1.
  return ctx.qEmpresa && ctx.qEmpresa->integer("RestringirExistencias") == 1;
}

// A serial unit the other side of the chain already holds is refused on every type, as the
// code box refuses it.
std::optional<std::string> heldUnit(const DocumentType& tipo, const db::Row& producto) {
  // Only a serial product (Unico = 1) can be held. Sales types look at its Salida holder and other
  // types at Entrada, and an empty holder means the unit is free.
  if (producto.integer("Unico") != 1) return std::nullopt;
  std::string holder = producto.text(tipo.venta ? "Salida" : "Entrada");
  if (holder.empty()) return std::nullopt;
  return holder;
}

// A sales line whose quantity falls in one of the product's price scales takes its price.
void applyScale(db::Transaction& tx, Line& line) {
  // BETWEEN includes both ends, and when scales overlap the lowest Id wins; for example, a scale
  // from 10 to 20 catches a quantity of 10 and one of 20.
  auto escala = tx.query("SELECT * FROM escalas WHERE Plu = :Variable1 AND :Variable2 BETWEEN Minimo AND Maximo "
                         "ORDER BY Id LIMIT 1")
                    .bind("Variable1", line.plu)
                    .bind("Variable2", line.cantidad)
                    .optional();
  if (!escala) return;
  // The scale's public price replaces both the price and the price with discount, and the discount
  // is cleared.
  line.precio = line.precioConDescuento = escala->number("PrecioPublico");
  line.descuento = 0;
}

Line draftLine(const LineDraft& draft, const db::Row& producto) {
  // A typed name or VAT box replaces the product's only when it is not empty; the PLU, type, cost
  // and IpoConsumo always come from the product.
  Line line{.codigo = draft.codigo,
            .plu = producto.text("Plu"),
            .nombre = draft.nombre.empty() ? producto.text("Nombre") : draft.nombre,
            .iva = draft.iva.empty() ? producto.text("Iva") : draft.iva,
            .tipo = producto.text("Tipo"),
            .bodega = draft.bodega,
            .observaciones = draft.observaciones,
            .cantidad = draft.cantidad,
            .costo = producto.number("Costo"),
            .precio = draft.precio,
            .descuento = draft.descuento,
            .precioConDescuento = draft.precioConDescuento,
            .ipoConsumo = producto.number("Ipoconsumo")};
  // The costs follow the product's Iva, even when the draft overrides the line's iva.
  line.costos = splitCost(line.costo, producto.text("Iva"));
  return line;
}

void insertLine(db::Transaction& tx, const DocumentKey& key, const Line& l) {
  tx.query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad, "
           "Costo, Precio, Descuento, PrecioConDescuento, Iva, IpoConsumo, CostoGravado, CostoExcluido, "
           "CostoExcento, CostoIva, Tipo, Bodega, Observaciones) VALUES (:Empresa, :Sucursal, :Documento, "
           ":Numero, :Codigo, :Plu, :Nombre, :Cantidad, :Costo, :Precio, :Descuento, :PrecioConDescuento, :Iva, "
           ":IpoConsumo, :CostoGravado, :CostoExcluido, :CostoExcento, :CostoIva, :Tipo, :Bodega, :Observaciones)")
      .bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero)
      .bind("Codigo", l.codigo)
      .bind("Plu", l.plu)
      .bind("Nombre", l.nombre)
      .bind("Cantidad", l.cantidad)
      .bind("Costo", l.costo)
      .bind("Precio", l.precio)
      .bind("Descuento", l.descuento)
      .bind("PrecioConDescuento", l.precioConDescuento)
      .bind("Iva", l.iva)
      .bind("IpoConsumo", l.ipoConsumo)
      .bind("CostoGravado", l.costos.gravado)
      .bind("CostoExcluido", l.costos.excluido)
      .bind("CostoExcento", l.costos.excento)
      .bind("CostoIva", l.costos.iva)
      .bind("Tipo", l.tipo)
      .bind("Bodega", l.bodega)
      .bind("Observaciones", l.observaciones)
      .execute();
}

// A number with a line is no longer free for the next document.
void registerAgain(db::Transaction& tx, const DocumentKey& key) {
  tx.query("UPDATE documentos_maestro SET Estado = 'Registrada' WHERE Empresa = :Empresa AND Sucursal = :Sucursal "
           "AND Documento = :Documento AND Numero = :Numero")
      .bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero)
      .execute();
}

Outcome addLineIn(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                  const LineDraft& draft) {
  auto head = lockHeader(tx, key);
  if (!head) return missing(key);
  if (head->text("Estado") == "Anulada") return voided(key);
  // Only zero and non-finite quantities are refused here; a negative quantity passes this check.
  if (!std::isfinite(draft.cantidad) || draft.cantidad == 0)
    return Outcome::refused(Refusal::Datos, "Digite la cantidad del producto");
  auto found = masterdata::lookupProduct(tx.connection(), draft.codigo);
  if (!found) return Outcome::refused(Refusal::Producto, "No se encontró productos con este código");
  const DocumentType& tipo = documentType(key.documento);
  // Checked before any write, on every document type.
  if (auto holder = heldUnit(tipo, found->row))
    return Outcome::refused(Refusal::UnidadProcesada, kProcesado + *holder);

  Line line = draftLine(draft, found->row);
  // In stock-moving types a serial unit always moves as one piece, whatever quantity was typed.
  if (tipo.efecto != 0 && found->row.integer("Unico") == 1) line.cantidad = 1;
  std::optional<inventory::Warehouse> bodega;
  // Restricted types need the warehouse even when they move no stock. The stored name then comes
  // from the company's warehouse and replaces what was typed.
  if (tipo.efecto != 0 || tipo.restringe) {
    bodega = companyWarehouse(tx, ctx, draft.bodega);
    if (!bodega) return Outcome::refused(Refusal::Bodega, kSeleccioneBodega);
    line.bodega = bodega->name();
  }
  if (tipo.restringe && !inventory::restrictionAllows(tx, restrictionOn(ctx), line.plu, *bodega, line.cantidad))
    return Outcome::refused(Refusal::Stock, inventory::kSinStockBodega);
  // The scale is applied after the stock check, which depends only on the quantity.
  if (tipo.venta) applyScale(tx, line);

  insertLine(tx, key, line);
  // Uses the state read before the insert, so only a document that was Iniciada is written back to
  // Registrada.
  if (head->text("Estado") == "Iniciada") registerAgain(tx, key);
  totalize(tx, key);
  // Types that move no stock stop after the totals.
  if (tipo.efecto == 0) return {};
  std::optional<double> costo;
  // Only positive-effect types pass a cost, namely the line's price with discount; negative-effect
  // types pass none.
  if (tipo.efecto > 0) costo = line.precioConDescuento;
  bool serial = found->row.integer("Unico") == 1;
  return moveLine(tx, key, {line.codigo, line.plu, line.bodega, line.cantidad, false, costo, serial}, *bodega);
}

Outcome deleteLineIn(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                     std::int64_t lineId) {
  auto head = lockHeader(tx, key);
  if (!head) return missing(key);
  if (head->text("Estado") == "Anulada") return voided(key);
  auto line = tx.query("SELECT Codigo, Plu, Bodega, Cantidad FROM documentos_detalle WHERE Id = :Id AND "
                       "Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero "
                       "FOR UPDATE")
                  .bind("Id", lineId)
                  .bind("Empresa", key.empresa)
                  .bind("Sucursal", key.sucursal)
                  .bind("Documento", key.documento)
                  .bind("Numero", key.numero)
                  .optional();
  if (!line) return Outcome::refused(Refusal::Datos, "El producto ya no está en el documento " + mark(key));
  // The stock is reversed first; if that is refused, the line row stays.
  if (documentType(key.documento).efecto != 0) {
    Outcome r = moveLine(tx, ctx, key,
                         {line->text("Codigo"), line->text("Plu"), line->text("Bodega"), line->number("Cantidad"), true});
    if (!r) return r;
  }
  // Deleting by Id alone relies on the select above, which tied this Id to the document.
  tx.query("DELETE FROM documentos_detalle WHERE Id = :Id").bind("Id", lineId).execute();
  totalize(tx, key);
  return {};
}

}  // namespace

Outcome addLine(const common::SessionContext& ctx, const DocumentKey& key, const LineDraft& draft) {
  return inTransaction(ctx, [&](db::Transaction& tx) { return addLineIn(tx, ctx, key, draft); });
}

Outcome deleteLine(const common::SessionContext& ctx, const DocumentKey& key, std::int64_t lineId) {
  return inTransaction(ctx, [&](db::Transaction& tx) { return deleteLineIn(tx, ctx, key, lineId); });
}

void totalize(db::Transaction& tx, const DocumentKey& key) {
  // The positional parameters are bound in key order: company, branch, type, number.
  tx.query("CALL totaliza_documentos(:Variable1, :Variable2, :Variable3, :Variable4)")
      .bind("Variable1", key.empresa)
      .bind("Variable2", key.sucursal)
      .bind("Variable3", key.documento)
      .bind("Variable4", key.numero)
      .execute();
}

}  // namespace documents
