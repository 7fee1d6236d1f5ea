/*
 * Validates, stores and removes movement-document lines in one transaction per action. addLineIn
 * locks the header, refuses a voided document, then checks the warehouses, the code and the
 * quantity. For AJ it turns the count into a difference, then inserts the row, marks an "Iniciada"
 * header "Registrada", totalizes, and last moves stock and the serial mark. deleteLineIn locks the
 * header and the line, audits, reverses, deletes and totalizes. The public wrappers run both
 * inside inMovementTransaction. lookupMovementCode runs the same code check outside any
 * transaction for the code box.
 */
#include "inventory/movement_lines.h"

#include <cmath>

#include "common/amount_box.h"
#include "common/audit.h"
#include "inventory/movement_effect.h"
#include "inventory/movement_transaction.h"
#include "inventory/stock.h"

namespace inventory {

namespace {

constexpr const char* kCompuesto =
    "Este es un producto compuesto por otros productos por lo que no procesa inventario propio y no se puede "
    "ajustar";

MovementOutcome refuse(MovementRefusal r, std::string m) { return MovementOutcome::refused(r, std::move(m)); }

// Rounds to two decimals, for example 12.5 − 10.004 = 2.496 → 249.6 → 250 → 2.5.
double cents(double value) { return std::round(value * 100) / 100; }

// A product is composite when any componentes row names it as Padre.
bool isComposite(db::Connection& c, std::string_view plu) {
  return c.query("SELECT 1 FROM componentes WHERE Padre = :Plu LIMIT 1").bind("Plu", plu).optional().has_value();
}

// A unit counts as serial only for a kind with a marca (EP, SP) and a product whose Unico is 1.
// The holder column follows the mark: Entrada for EP, Salida for SP. The composite test uses the
// found product's Plu, not the typed code, which may be a bar code or a reference.
CodeCheck checkCode(db::Connection& c, const MovementKind& kind, std::string_view codigo) {
  auto found = masterdata::lookupProduct(c, codigo);
  if (!found) return {refuse(MovementRefusal::Producto, "No se encontró productos con este código")};
  const bool unit = kind.marca && found->row.integer("Unico") == 1;
  if (unit) {
    std::string holder = found->row.text(*kind.marca == MarkColumn::Entrada ? "Entrada" : "Salida");
    if (!holder.empty()) return {refuse(MovementRefusal::UnidadProcesada, kProcesado + holder)};
  }
  if (kind.forma == LineShape::Conteo && isComposite(c, found->row.text("Plu")))
    return {refuse(MovementRefusal::Compuesto, kCompuesto)};
  return {{}, std::move(found), unit};
}

// With no company row loaded, the restriction is off.
bool restrictionOn(const common::SessionContext& ctx) {
  return ctx.qEmpresa && ctx.qEmpresa->integer("RestringirExistencias") == 1;
}

// The quantity of the line: a serial unit moves one; a count may be 0, a movement not.
std::optional<double> lineQuantity(const MovementKind& kind, const CodeCheck& check, std::string_view text,
                                   MovementOutcome& refusal) {
  // A serial unit skips the box entirely, so even an empty or invalid text yields 1.
  if (check.serial) return 1.0;
  // An empty box reads 0, which a count would take for a real count of nothing.
  if (text.find_first_not_of(" \t") == std::string_view::npos) {
    refusal = refuse(MovementRefusal::Cantidad, "Digite la cantidad del producto");
    return std::nullopt;
  }
  auto cantidad = movementQuantity(text);
  if (!cantidad) {
    refusal = refuse(MovementRefusal::Cantidad, "Digite una cantidad válida.");
    return std::nullopt;
  }
  // Zero passes only for a count. Typing "0" is accepted in AJ (stock counted empty) but refused
  // in EP, SP and TR.
  if (kind.forma == LineShape::Conteo ? *cantidad < 0 : *cantidad <= 0) {
    refusal = refuse(MovementRefusal::Cantidad, kind.forma == LineShape::Conteo
                                                    ? "Digite una cantidad mayor o igual que cero."
                                                    : "Digite una cantidad mayor que cero.");
    return std::nullopt;
  }
  return cantidad;
}

// The warehouse quantity under the product row's lock: what the count is compared with.
double lockedQuantity(db::Transaction& tx, std::string_view plu, const Warehouse& bodega) {
  // FOR UPDATE locks the product row until the transaction ends. The column is the warehouse's
  // own, quoted, so the name is not bound as a value.
  return tx.query("SELECT " + bodega.column().quoted() + " AS Existencia FROM productos WHERE Plu = :Plu FOR UPDATE")
      .bind("Plu", plu)
      .one()
      .number("Existencia");
}

// sistema and fisica are filled only for AJ. For every other kind, moving.cantidad is the typed
// quantity.
struct NewLine {
  MovementLine moving;
  std::string nombre, iva, tipo;
  double costo = 0;
  double sistema = 0, fisica = 0;  // AJ
};

// Bodega is bound to BodegaOrigen for Traslado. Sistema, Fisica and Destino are bound only for the
// shapes whose statement names them.
void insertLine(db::Transaction& tx, const MovementKey& key, const MovementKind& kind, const NewLine& l) {
  std::string sql;
  switch (kind.forma) {
    case LineShape::Cantidad:
      sql = "INSERT INTO {T} (Empresa, Sucursal, Numero, Codigo, Plu, Nombre, Bodega, Cantidad, Costo, Iva, Tipo) "
            "VALUES (:Empresa, :Sucursal, :Numero, :Codigo, :Plu, :Nombre, :Bodega, :Cantidad, :Costo, :Iva, :Tipo)";
      break;
    case LineShape::Conteo:
      sql = "INSERT INTO {T} (Empresa, Sucursal, Numero, Codigo, Plu, Nombre, Bodega, CantidadSistema, "
            "CantidadFisica, CantidadAjustada, Costo, Iva, Tipo) VALUES (:Empresa, :Sucursal, :Numero, :Codigo, "
            ":Plu, :Nombre, :Bodega, :Sistema, :Fisica, :Cantidad, :Costo, :Iva, :Tipo)";
      break;
    case LineShape::Traslado:
      sql = "INSERT INTO {T} (Empresa, Sucursal, Numero, Codigo, Plu, Nombre, BodegaOrigen, BodegaDestino, "
            "Cantidad, Costo, Iva, Tipo) VALUES (:Empresa, :Sucursal, :Numero, :Codigo, :Plu, :Nombre, :Bodega, "
            ":Destino, :Cantidad, :Costo, :Iva, :Tipo)";
      break;
  }
  db::Query q = keyedQuery(tx, key, kind.detalle, sql);
  q.bind("Codigo", l.moving.codigo)
      .bind("Plu", l.moving.plu)
      .bind("Nombre", l.nombre)
      .bind("Bodega", l.moving.bodega)
      .bind("Cantidad", l.moving.cantidad)
      .bind("Costo", l.costo)
      .bind("Iva", l.iva)
      .bind("Tipo", l.tipo);
  if (kind.forma == LineShape::Conteo) q.bind("Sistema", l.sistema).bind("Fisica", l.fisica);
  if (kind.forma == LineShape::Traslado) q.bind("Destino", l.moving.destino);
  q.execute();
}

// The warehouses the draft names, each the company's, or the refusal that names the box.
MovementOutcome checkWarehouses(const MovementKind& kind, const MovementLineDraft& draft,
                                MovementWarehouses& warehouses) {
  // These lookups fill the cache that addLineIn and moveMovementLine read later, so each warehouse
  // is queried once per action.
  const bool traslado = kind.forma == LineShape::Traslado;
  if (!warehouses[draft.bodega])
    return traslado ? refuse(MovementRefusal::Origen, "Seleccione el origen del traslado")
                    : refuse(MovementRefusal::Bodega, kSeleccioneBodega);
  if (traslado && !warehouses[draft.bodegaDestino])
    return refuse(MovementRefusal::Destino, "Seleccione el destino del traslado");
  return {};
}

MovementOutcome addLineIn(db::Transaction& tx, const common::SessionContext& ctx, const MovementKey& key,
                          const MovementLineDraft& draft) {
  const MovementKind& kind = movementKind(key.codigo);
  // A missing header refuses before anything is written.
  auto head = lockMovementHeader(tx, key);
  if (!head) return movementMissing(key);
  if (head->text("Estado") == "Anulada") return movementVoided();
  MovementWarehouses warehouses(tx, ctx);
  if (auto r = checkWarehouses(kind, draft, warehouses); !r) return r;
  // The dereference is safe because checkWarehouses refused any missing warehouse. The reference
  // points into the cache, which stays put.
  const Warehouse& bodega = *warehouses[draft.bodega];
  CodeCheck check = checkCode(tx.connection(), kind, draft.codigo);
  if (!check.outcome) return check.outcome;
  MovementOutcome refusal;
  auto cantidad = lineQuantity(kind, check, draft.cantidad, refusal);
  if (!cantidad) return refusal;

  const db::Row& p = check.producto->row;
  // The stored Bodega is the resolved warehouse's name rather than the typed text. destino starts
  // empty and is filled only for TR.
  NewLine line{.moving = {draft.codigo, p.text("Plu"), bodega.name(), {}, *cantidad},
               .nombre = p.text("Nombre"),
               .iva = p.text("Iva"),
               .tipo = p.text("Tipo"),
               .costo = p.number("Costo")};
  if (kind.forma == LineShape::Traslado) line.moving.destino = warehouses[draft.bodegaDestino]->name();
  // Only SP and TR set restringe. For TR, bodega is the origin, so stock is checked where it
  // leaves.
  if (kind.restringe && !restrictionAllows(tx, restrictionOn(ctx), line.moving.plu, bodega, *cantidad))
    return refuse(MovementRefusal::Stock, std::string(kind.sinStock));
  // The difference replaces the quantity. For example, counted 7 against 10 in the system stores
  // Sistema 10, Fisica 7 and CantidadAjustada −3, and moves −3 In.
  if (kind.forma == LineShape::Conteo) {
    line.fisica = *cantidad;
    line.sistema = lockedQuantity(tx, line.moving.plu, bodega);
    line.moving.cantidad = cents(line.fisica - line.sistema);
  }

  insertLine(tx, key, kind, line);
  // The state comes from the header read under the lock above.
  if (head->text("Estado") == "Iniciada")
    keyedQuery(tx, key, kind.maestro,
               "UPDATE {T} SET Estado = 'Registrada' WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
               "Numero = :Numero")
        .execute();
  totalizeMovement(tx, key);
  // The stock move runs last and can still refuse a serial unit held by another document. By then
  // the row, state and totals are written in this transaction.
  return moveMovementLine(tx, key, line.moving, warehouses, Sense::Apply);
}

MovementOutcome deleteLineIn(db::Transaction& tx, const common::SessionContext& ctx, const MovementKey& key,
                             std::int64_t lineId) {
  const MovementKind& kind = movementKind(key.codigo);
  auto head = lockMovementHeader(tx, key);
  if (!head) return movementMissing(key);
  if (head->text("Estado") == "Anulada") return movementVoided();
  auto row = keyedQuery(tx, key, kind.detalle,
                        "SELECT * FROM {T} WHERE Id = :Id AND Empresa = :Empresa AND Sucursal = :Sucursal AND "
                        "Numero = :Numero FOR UPDATE")
                 .bind("Id", lineId)
                 .optional();
  // Also covers an Id that belongs to another document, since the query filters by the key as
  // well.
  if (!row) return refuse(MovementRefusal::Datos, "El producto ya no está en el documento " + movementMark(key));
  common::audit(tx, ctx, kind.auditElimina, kind.modulo, row->text("Codigo") + "-" + row->text("Nombre"));
  MovementWarehouses warehouses(tx, ctx);
  // Reverses from the stored row, not from current product data, so the line undoes exactly the
  // quantity, warehouses and mark it applied.
  if (auto r = moveMovementLine(tx, key, storedLine(kind, *row), warehouses, Sense::Reverse); !r) return r;
  // The row is deleted only after the reversal succeeds. A refused reversal returns early and
  // leaves the row in place.
  keyedQuery(tx, key, kind.detalle, "DELETE FROM {T} WHERE Id = :Id AND Empresa = :Empresa AND Sucursal = :Sucursal "
                                    "AND Numero = :Numero")
      .bind("Id", lineId)
      .execute();
  totalizeMovement(tx, key);
  return {};
}

}  // namespace

// Uses a leased company connection with no transaction or lock. The answer can change before the
// line is added, and addLineIn runs checkCode again.
CodeCheck lookupMovementCode(const common::SessionContext& ctx, std::string_view codigo, std::string_view tipo) {
  db::Lease c = ctx.company();
  return checkCode(*c, movementKind(tipo), codigo);
}

std::optional<double> movementQuantity(std::string_view text) {
  auto value = common::parseQuantity(text);
  // fabs applies the limit to negative values too. Unparsable text already comes back as nullopt
  // from parseQuantity.
  if (value && std::fabs(*value) > movementOptions().maxQuantity) return std::nullopt;
  return value;
}

MovementOutcome addMovementLine(const common::SessionContext& ctx, const MovementKey& key,
                                const MovementLineDraft& draft) {
  return inMovementTransaction(ctx, [&](db::Transaction& tx) { return addLineIn(tx, ctx, key, draft); });
}

MovementOutcome deleteMovementLine(const common::SessionContext& ctx, const MovementKey& key, std::int64_t lineId) {
  return inMovementTransaction(ctx, [&](db::Transaction& tx) { return deleteLineIn(tx, ctx, key, lineId); });
}

}  // namespace inventory
