/*
 * Converts a document into another type allowed by a fixed list of type pairs. convert first
 * checks the pair, the creation permission and the session's default warehouse without touching
 * the database. Then, in one transaction, it locks the source header, claims the target's number,
 * copies the header and the lines (moving stock line by line when the target moves it) and totals
 * the target. It also writes each document's number into the other's link column, refreshes the
 * third party's credit and audits both documents. A refusal at any step comes back as the
 * Conversion's outcome with an empty target.
 */
#include <array>
#include <set>
#include <utility>

#include "common/permissions.h"
#include "documents/document_transaction.h"
#include "documents/lifecycle.h"
#include "documents/lines.h"
#include "documents/numbering.h"
#include "documents/stock_effect.h"
#include "treasury/credit.h"

namespace documents {

namespace {

// These are the allowed source→target pairs. Any other pair is refused before a transaction
// starts; for example, an FV converts into nothing, and an RC does not become an FC.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kChain{{
    {"CT", "PD"}, {"CT", "RV"}, {"CT", "FV"}, {"PD", "RV"}, {"PD", "FV"}, {"RV", "FV"}, {"OC", "RC"}, {"OC", "FC"},
}};

// Header columns a converted document takes from its source as they are.
constexpr std::array<const char*, 34> kCopied{
    "Cotizacion", "Pedido", "Remision", "Factura", "OrdenCompra", "Compra", "Vendedor", "Tercero",
    "Observaciones", "SubTotal", "Descuento", "Iva", "Excento", "Excluido", "IpoConsumo", "ReteFuente",
    "ReteIca", "ReteIva", "ReteCree", "Total", "CostoGravado", "CostoExcento", "CostoExcluido", "CostoIva",
    "CostoTotal", "PorcentajeUtilidad", "ValorUtilidad", "Efectivo", "Cambio", "Credito", "Cheque", "Tarjeta",
    "Consignacion", "Bono"};
// These text columns are copied alongside kCopied. Both lists are spliced into one UPDATE and
// bound from the source row under the same names.
constexpr std::array<const char*, 3> kCopiedTexts{"ObservacionesFormaPago", "CuentaBanco", "AprobacionTarjeta"};

// Both the source and the target must match the same entry of kChain.
bool inChain(std::string_view source, std::string_view target) {
  for (const auto& [from, into] : kChain)
    if (from == source && into == target) return true;
  return false;
}

// An empty Outcome means every check passed. The permission message is perm::kRefusal with as many
// leading characters cut off as "ERROR: " has.
Outcome refusedBeforehand(const common::SessionContext& ctx, const DocumentKey& source, std::string_view target) {
  if (!inChain(source.documento, target))
    return Outcome::refused(Refusal::Datos, "Un documento " + source.documento + " no se convierte en " +
                                                std::string(target));
  if (!perm::allowed(ctx.vPermisos, documentType(target).permisoCrear))
    return Outcome::refused(Refusal::Permiso, std::string(perm::kRefusal.substr(std::string_view("ERROR: ").size())));
  // Here only the presence of a default warehouse is checked. convertIn checks again, inside the
  // transaction, that it belongs to the company.
  if (needsDefaultWarehouse(target) && ctx.vBodega.empty())
    return Outcome::refused(Refusal::Bodega, std::string(kSinBodega));
  return {};
}

// The target header already exists from claimNumber and is overwritten here. It gets the source's
// state and copied columns, today's date and time (with the due date also set to today) and the
// session's user.
void copyHeader(db::Transaction& tx, const common::SessionContext& ctx, const db::Row& from, const DocumentKey& source,
                const DocumentKey& target) {
  std::string sql = "UPDATE documentos_maestro SET Estado = :Estado, Fecha = CURDATE(), Hora = CURTIME(), "
                    "Vencimiento = CURDATE(), Usuario = :Usuario";
  for (const char* column : kCopied) sql += std::string(", ") + column + " = :" + column;
  for (const char* column : kCopiedTexts) sql += std::string(", ") + column + " = :" + column;
  // The source's own link column: its type names the column (a fixed name, never data).
  std::string enlace(documentType(source.documento).enlace);
  sql += ", " + enlace + " = :NumeroOrigen";
  db::Query q = tx.query(sql + " WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento AND "
                               "Numero = :Numero");
  for (const char* column : kCopied) q.bind(column, from[column]);
  for (const char* column : kCopiedTexts) q.bind(column, from[column]);
  q.bind("Estado", from.text("Estado"))
      .bind("Usuario", ctx.usuario())
      .bind("NumeroOrigen", std::to_string(source.numero))
      .bind("Empresa", target.empresa)
      .bind("Sucursal", target.sucursal)
      .bind("Documento", target.documento)
      .bind("Numero", target.numero)
      .execute();
}

// The line's own warehouse wins when the company has it; otherwise the session's default is used.
// nullopt comes back when neither is found, and copyLines turns that into a refusal.
std::optional<inventory::Warehouse> lineWarehouse(Warehouses& bodegas, const common::SessionContext& ctx,
                                                  const db::Row& line) {
  if (const auto& own = bodegas[line.text("Bodega")]) return own;
  return bodegas[ctx.vBodega];
}

// Copies the lines in Id order; a target that moves stock moves each line in its own warehouse
// (the session's default warehouse when the line names none of the company's) and marks its
// serial unit, refused whole when one unit is held by another document.
Outcome copyLines(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& source,
                  const DocumentKey& target, bool moves) {
  const DocumentType& tipo = documentType(target.documento);
  auto lines = tx.query("SELECT * FROM documentos_detalle WHERE Empresa = :Variable1 AND Sucursal = :Variable2 AND "
                        "Documento = :Variable3 AND Numero = :Variable4 ORDER BY Id ASC")
                   .bind("Variable1", source.empresa)
                   .bind("Variable2", source.sucursal)
                   .bind("Variable3", source.documento)
                   .bind("Variable4", source.numero)
                   .all();
  Warehouses bodegas(tx, ctx);
  // Serial codes are only read when stock moves; copies that move nothing mark no unit.
  std::set<std::string> serial = moves ? serialCodes(tx, source) : std::set<std::string>{};
  for (const db::Row& line : lines) {
    // When nothing moves, the new line keeps the source line's warehouse text unchanged.
    std::string bodega = line.text("Bodega"), codigo = line.text("Codigo");
    std::optional<inventory::Warehouse> w;
    if (moves) {
      w = lineWarehouse(bodegas, ctx, line);
      if (!w) return Outcome::refused(Refusal::Bodega, kSeleccioneBodega);
      // The line is stored under the resolved warehouse's name, so a source line naming a
      // warehouse the company lacks lands in the default one.
      bodega = w->name();
    }
    // A serial unit moves with quantity 1, whatever the quotation or order said.
    bool unidad = serial.contains(codigo);
    double cantidad = unidad ? 1 : line.number("Cantidad");
    // Each line is copied from its source row by Id, with only the key, quantity and warehouse
    // replaced. Copying in Id order keeps the target's lines in the source's order.
    tx.query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad, "
             "Costo, Precio, Descuento, PrecioConDescuento, Iva, IpoConsumo, CostoGravado, CostoExcluido, "
             "CostoExcento, CostoIva, Tipo, Bodega, Observaciones) SELECT :Empresa, :Sucursal, :Documento, :Numero, "
             "Codigo, Plu, Nombre, :Cantidad, Costo, Precio, Descuento, PrecioConDescuento, Iva, IpoConsumo, "
             "CostoGravado, CostoExcluido, CostoExcento, CostoIva, Tipo, :Bodega, Observaciones "
             "FROM documentos_detalle WHERE Id = :Id")
        .bind("Empresa", target.empresa)
        .bind("Sucursal", target.sucursal)
        .bind("Documento", target.documento)
        .bind("Numero", target.numero)
        .bind("Cantidad", cantidad)
        .bind("Bodega", bodega)
        .bind("Id", line.integer("Id"))
        .execute();
    if (!moves) continue;
    std::optional<double> costo;
    // For target types whose effect is positive, the line's discounted price is passed as the
    // cost; for other types no cost is given.
    if (tipo.efecto > 0) costo = line.number("PrecioConDescuento");
    Outcome r = moveLine(tx, target, {codigo, line.text("Plu"), bodega, cantidad, false, costo, unidad}, *w);
    // A refused move stops the copy at that line, and the refusal is returned unchanged.
    if (!r) return r;
  }
  return {};
}

// The target's type names the column written on the source. For example, converting PD-12 into
// FV-40 writes "40" into the PD-12 header, in the column named by the FV type's enlace.
void linkSource(db::Transaction& tx, const DocumentKey& source, const DocumentKey& target) {
  std::string enlace(documentType(target.documento).enlace);
  tx.query("UPDATE documentos_maestro SET " + enlace + " = :NumeroDestino WHERE Empresa = :Empresa AND "
           "Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero")
      .bind("NumeroDestino", std::to_string(target.numero))
      .bind("Empresa", source.empresa)
      .bind("Sucursal", source.sucursal)
      .bind("Documento", source.documento)
      .bind("Numero", source.numero)
      .execute();
}

Conversion convertIn(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& source,
                     std::string_view targetCodigo) {
  // The invoice of a delivery note changes what its customer owes as well.
  if (treasury::owedByCustomers(targetCodigo)) treasury::lockThirdPartyOf(tx, source);
  // All the checks below read this locked header, not the earlier unlocked data.
  auto from = lockHeader(tx, source);
  if (!from) return {missing(source), {}};
  if (from->text("Estado") == "Anulada")
    return {Outcome::refused(Refusal::Anulada, "No se puede convertir el documento anulado " + mark(source)), {}};
  const DocumentType& tipo = documentType(targetCodigo);
  // A positive number in the target type's link column means the source was already converted into
  // that type; a value of 40 refuses with "... ya fue convertido en FV-40".
  if (long long hecho = from->integer(tipo.enlace); hecho > 0)
    return {Outcome::refused(Refusal::Datos, "El documento " + mark(source) + " ya fue convertido en " +
                                                 std::string(targetCodigo) + "-" + std::to_string(hecho)),
            {}};
  // Unlike refusedBeforehand, this checks inside the transaction that the default warehouse is one
  // of the company's.
  if (needsDefaultWarehouse(targetCodigo) && !companyWarehouse(tx, ctx, ctx.vBodega))
    return {Outcome::refused(Refusal::Bodega, std::string(kSinBodega)), {}};

  // The number is claimed only after the checks above pass; a refusal from copyLines can still
  // come after it.
  DocumentKey target = claimNumber(tx, ctx.empresa(), ctx.sucursal(), targetCodigo, ctx.usuario());
  copyHeader(tx, ctx, *from, source, target);
  // A delivery note's goods left already: its invoice moves none and marks no unit again.
  bool moves = tipo.efecto != 0 && source.documento != "RV";
  if (Outcome r = copyLines(tx, ctx, source, target, moves); !r) return {r, {}};
  totalize(tx, target);
  linkSource(tx, source, target);
  // An invoiced delivery note stops being owed and its invoice starts: the sum may change.
  treasury::refreshCreditOfDocument(tx, target.documento, from->text("Tercero"));
  // The target is audited as created and the source as edited, since linkSource changed its link
  // column.
  auditHeader(tx, ctx, target, Modo::Creando);
  auditHeader(tx, ctx, source, Modo::Editando);
  return {{}, target};
}

}  // namespace

// The checks that need no database run before the transaction opens; a refusal there returns with
// an empty target.
Conversion convert(const common::SessionContext& ctx, const DocumentKey& source, std::string_view targetCodigo) {
  if (Outcome r = refusedBeforehand(ctx, source, targetCodigo); !r) return {r, {}};
  return inTransaction(ctx, [&](db::Transaction& tx) { return convertIn(tx, ctx, source, targetCodigo); });
}

}  // namespace documents
