/*
 * Writes a product's components and its price scales. Each write opens a transaction and locks the
 * product row through lockProduct. For an existing row, it checks that the row still belongs to
 * that product, then writes the row with its audit row and commits. A refusal returns before the
 * commit, so nothing is kept. Component writes also rerun recomputeCost inside the transaction, so
 * the cost returned is the one committed. typedNumber turns a box's text into a value or a refusal
 * before any of these run.
 */
#include "masterdata/components_scales.h"

#include <cmath>

#include "common/amount_box.h"
#include "common/audit.h"

namespace masterdata {

namespace {

constexpr const char* kModulo = "PRODUCTOS";

// Rounds to the cent: 3.14159 becomes 314.159, rounds to 314, and reads back as 3.14.
double cents(double value) { return std::round(value * 100.0) / 100.0; }

std::string productGone(const std::string& plu) { return "El producto " + plu + " ya no existe."; }

// Locks the product row for the rest of the transaction, so that component writes of one
// parent take turns and each cost sum sees the rows the others committed.
std::optional<std::string> lockProduct(db::Transaction& tx, const std::string& plu) {
  auto row = tx.query("SELECT Nombre FROM productos WHERE Plu = :Plu FOR UPDATE").bind("Plu", plu).optional();
  if (!row) return std::nullopt;
  return row->text("Nombre");
}

// sql must name :Plu and :Id. Returns true when a row comes back, and a FOR UPDATE statement keeps
// that row locked.
bool rowExists(db::Transaction& tx, const char* sql, const std::string& plu, std::int64_t id) {
  return tx.query(sql).bind("Plu", plu).bind("Id", id).optional().has_value();
}

}  // namespace

// The checks run in order: unreadable text, then zero or below for Positive, then below zero for
// either sign. So "0" is refused under Positive but read as 0 under NotNegative. "-2" gets the
// above-zero refusal under Positive and the negative refusal under NotNegative.
TypedNumber typedNumber(std::string_view text, Sign sign) {
  auto value = common::parseAmount(text);
  std::string quoted = "El valor \"" + std::string(text) + "\"";
  if (!value) return {0, quoted + " no es un número válido."};
  if (sign == Sign::Positive && *value <= 0) return {0, quoted + " debe ser mayor que cero."};
  if (*value < 0) return {0, quoted + " no puede ser negativo."};
  return {*value, {}};
}

std::optional<std::string> productNameByPlu(db::Connection& c, const std::string& plu) {
  auto row = c.query("SELECT Nombre FROM productos WHERE Plu = :Plu").bind("Plu", plu).optional();
  if (!row) return std::nullopt;
  return row->text("Nombre");
}

// Products join on Hijo with an inner join, so a component whose PLU names no product adds
// nothing. Example: one component costing 2.5 at quantity 3 and one costing 1.333 at quantity 2
// sum to 10.166, which is stored as 10.17.
double recomputeCost(db::Transaction& tx, const std::string& padre) {
  double costo = cents(tx.query("SELECT SUM(p.Costo*c.Cantidad) AS TotalCosto FROM productos p INNER JOIN "
                                "componentes c ON (c.Hijo=p.Plu) WHERE Padre = :Variable")
                           .bind("Variable", padre)
                           .one()
                           .number("TotalCosto"));
  tx.query("UPDATE productos SET Costo = :Costo WHERE Plu = :Plu").bind("Costo", costo).bind("Plu", padre).execute();
  return costo;
}

ComponentWrite saveComponent(const common::SessionContext& ctx, const Component& component) {
  // Refused before any connection is leased.
  if (component.hijo == component.padre) return {"Un producto no puede ser componente de sí mismo."};
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  if (!lockProduct(tx, component.padre)) return {productGone(component.padre)};
  // Read through the transaction's own connection; only the parent is locked, not the component
  // product.
  auto nombre = productNameByPlu(tx.connection(), component.hijo);
  if (!nombre) return {kUnknownPlu};
  bool creando = component.id == 0;
  // An existing row must still belong to this parent, and its FOR UPDATE holds the row until the
  // commit.
  if (!creando && !rowExists(tx, "SELECT Id FROM componentes WHERE Id = :Id AND Padre = :Plu FOR UPDATE",
                             component.padre, component.id))
    return {"El componente ya no existe."};
  auto query = tx.query(creando ? "INSERT INTO componentes (Padre, Hijo, Nombre, Cantidad) "
                                  "VALUES (:Padre, :Hijo, :Nombre, :Cantidad)"
                                : "UPDATE componentes SET Hijo = :Hijo, Nombre = :Nombre, Cantidad = :Cantidad "
                                  "WHERE Id = :Id AND Padre = :Padre");
  query.bind("Padre", component.padre).bind("Hijo", component.hijo).bind("Nombre", *nombre);
  query.bind("Cantidad", component.cantidad);
  // The INSERT has no :Id, so the id is bound for the update only.
  if (!creando) query.bind("Id", component.id);
  query.execute();
  common::audit(tx, ctx,
                creando ? "CREA COMPONENTE O DERIVACIÓN DE PRODUCTO" : "EDITA COMPONENTE O DERIVACIÓN DE PRODUCTO",
                kModulo, *nombre);
  // Runs after the write, so the sum already counts the new or changed quantity.
  double costo = recomputeCost(tx, component.padre);
  tx.commit();
  return {{}, costo};
}

ComponentWrite deleteComponent(const common::SessionContext& ctx, const std::string& padre, std::int64_t id) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  if (!lockProduct(tx, padre)) return {productGone(padre)};
  auto row = tx.query("SELECT Nombre FROM componentes WHERE Id = :Id AND Padre = :Padre FOR UPDATE")
                 .bind("Id", id)
                 .bind("Padre", padre)
                 .optional();
  if (!row) return {"El componente ya no existe."};
  common::audit(tx, ctx, "ELIMINA COMPONENTE O DERIVACIÓN DE PRODUCTO", kModulo, row->text("Nombre"));
  tx.query("DELETE FROM componentes WHERE Id = :Id").bind("Id", id).execute();
  // Recomputed after the delete, so removing the last component sums over no rows.
  double costo = recomputeCost(tx, padre);
  tx.commit();
  return {{}, costo};
}

std::string saveScale(const common::SessionContext& ctx, const Scale& scale) {
  // Equal bounds pass; only a minimum above the maximum is refused.
  if (scale.minimo > scale.maximo) return "El mínimo no puede ser mayor que el máximo.";
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  auto nombre = lockProduct(tx, scale.plu);
  if (!nombre) return productGone(scale.plu);
  bool creando = scale.id == 0;
  if (!creando && !rowExists(tx, "SELECT Id FROM escalas WHERE Id = :Id AND Plu = :Plu FOR UPDATE", scale.plu,
                             scale.id))
    return "La escala de precios ya no existe.";
  auto query = tx.query(creando ? "INSERT INTO escalas (Plu, Minimo, Maximo, PrecioPublico) "
                                  "VALUES (:Plu, :Minimo, :Maximo, :PrecioPublico)"
                                : "UPDATE escalas SET Minimo = :Minimo, Maximo = :Maximo, "
                                  "PrecioPublico = :PrecioPublico WHERE Id = :Id AND Plu = :Plu");
  query.bind("Plu", scale.plu).bind("Minimo", scale.minimo).bind("Maximo", scale.maximo);
  // Only the price is rounded to the cent; the bounds are stored as given.
  query.bind("PrecioPublico", cents(scale.precioPublico));
  if (!creando) query.bind("Id", scale.id);
  query.execute();
  common::audit(tx, ctx, creando ? "CREA ESCALA DE PRECOS DE PRODUCTO" : "EDITA ESCALA E PRECIOS DE PRODUCTO",
                kModulo, *nombre);
  tx.commit();
  return {};
}

std::string deleteScale(const common::SessionContext& ctx, const std::string& plu, std::int64_t id) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  auto nombre = lockProduct(tx, plu);
  if (!nombre) return productGone(plu);
  if (!rowExists(tx, "SELECT Id FROM escalas WHERE Id = :Id AND Plu = :Plu FOR UPDATE", plu, id))
    return "La escala de precios ya no existe.";
  // The audit names the product, because a Scale carries no name of its own.
  common::audit(tx, ctx, "ELIMINA ESCALA DE PRECIOS DE PRODUCTO", kModulo, *nombre);
  tx.query("DELETE FROM escalas WHERE Id = :Id").bind("Id", id).execute();
  tx.commit();
  return {};
}

}  // namespace masterdata
