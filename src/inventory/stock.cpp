#include "inventory/stock.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace inventory {

namespace {

constexpr std::array<std::string_view, 5> kTracked{"Producto terminado", "Producto fabricado", "Componente venta",
                                                   "Ingrediente venta", "Producto de alquiler"};

// The tracked types as an SQL list of literals: fixed texts of this file, never data.
const std::string& trackedTypesSql() {
  static const std::string list = [] {
    std::string out;
    for (std::string_view t : kTracked) out += (out.empty() ? "'" : ", '") + std::string(t) + "'";
    return out;
  }();
  return list;
}

std::string markColumn(MarkColumn column) { return column == MarkColumn::Entrada ? "Entrada" : "Salida"; }

// Quantities are stored with two decimals, so they are compared in whole cents.
long long cents(double quantity) { return std::llround(quantity * 100); }

// A quantity column and whether it gains (+1) or loses (-1) the moved amount.
struct Step {
  std::string column;  // quoted
  int sign = 1;
};

std::vector<Step> stockAndWarehouse(const Warehouse& bodega) { return {{"Stock", 1}, {bodega.column().quoted(), 1}}; }

// The columns of one row, as "p.Stock = p.Stock + (<amount>), p.`W` = p.`W` + (<amount>)".
std::string quantityChange(const std::vector<Step>& steps, std::string_view amount) {
  std::string out;
  for (const Step& s : steps) {
    const std::string col = "p." + s.column;
    if (!out.empty()) out += ", ";
    out += col + " = " + col + (s.sign > 0 ? " + (" : " - (") + std::string(amount) + ")";
  }
  return out;
}

// BINARY: the type must be one of the texts exactly, as isStockTracked has it.
std::string tracked() { return "BINARY p.Tipo IN (" + trackedTypesSql() + ")"; }

// A product without components (any product, when not exploding) moves itself; 0 rows when
// it has components, is not tracked or the movement changes nothing.
std::uint64_t moveSimple(db::Transaction& tx, std::string_view plu, const std::vector<Step>& steps, double amount,
                         std::optional<double> costo, bool explode) {
  std::string sql = "UPDATE productos p SET " + quantityChange(steps, ":Cantidad");
  if (costo) sql += ", p.Costo = :Costo";
  sql += " WHERE p.Plu = :Plu AND " + tracked();
  if (explode) sql += " AND NOT EXISTS (SELECT 1 FROM componentes WHERE Padre = :Plu)";
  auto query = tx.query(std::move(sql));
  query.bind("Plu", plu).bind("Cantidad", amount);
  if (costo) query.bind("Costo", *costo);
  return query.execute();
}

// Summing per child keeps a child listed twice moving twice, which a plain join would
// update once.
void moveComponents(db::Transaction& tx, std::string_view plu, const std::vector<Step>& steps, double amount) {
  tx.query("UPDATE productos p JOIN (SELECT Hijo, SUM(Cantidad) AS Factor FROM componentes WHERE Padre = :Plu "
           "GROUP BY Hijo) c ON c.Hijo = p.Plu SET " +
           quantityChange(steps, ":Cantidad * c.Factor") + " WHERE " + tracked())
      .bind("Plu", plu)
      .bind("Cantidad", amount)
      .execute();
}

// Most lines are simple products and cost one statement; the second runs only when the
// first moved nothing.
void moveColumns(db::Transaction& tx, std::string_view plu, const std::vector<Step>& steps, double amount,
                 std::optional<double> costo, bool explode) {
  if (moveSimple(tx, plu, steps, amount, costo, explode) == 0 && explode) moveComponents(tx, plu, steps, amount);
}

}  // namespace

bool isStockTracked(std::string_view tipo) {
  for (std::string_view t : kTracked)
    if (t == tipo) return true;
  return false;
}

std::string stockTrackedCondition() { return tracked(); }

std::optional<Warehouse> Warehouse::of(db::Transaction& tx, std::string_view empresa, std::string_view nombre) {
  auto row = tx.query("SELECT Nombre FROM bodegas WHERE Nombre = :Nombre AND Empresa = :Empresa")
                 .bind("Nombre", nombre)
                 .bind("Empresa", empresa)
                 .optional();
  if (!row || !db::Identifier::isValid(row->text("Nombre"))) return std::nullopt;
  return Warehouse(db::Identifier::checked(row->text("Nombre")));
}

void move(db::Transaction& tx, const Movement& movement) {
  const double amount = static_cast<int>(movement.direction) * movement.cantidad;
  moveColumns(tx, movement.plu, stockAndWarehouse(movement.bodega), amount, movement.costo, movement.explode);
}

void transfer(db::Transaction& tx, const Transfer& t) {
  if (t.origen.name() == t.destino.name()) return;
  moveColumns(tx, t.plu, {{t.origen.column().quoted(), -1}, {t.destino.column().quoted(), 1}}, t.cantidad, {}, true);
}

bool restrictionAllows(db::Transaction& tx, bool restringir, std::string_view plu, const Warehouse& bodega,
                       double cantidad) {
  if (!restringir) return true;
  auto row = tx.query("SELECT Tipo, " + bodega.column().quoted() +
                      " AS Existencia, EXISTS (SELECT 1 FROM componentes WHERE Padre = :Plu) AS Compuesto"
                      " FROM productos WHERE Plu = :Plu FOR UPDATE")
                 .bind("Plu", plu)
                 .optional();
  if (!row || row->text("Tipo") != "Producto terminado" || row->integer("Compuesto") != 0) return true;
  return cents(cantidad) <= cents(row->number("Existencia"));
}

std::optional<std::string> markUnit(db::Transaction& tx, std::string_view codigo, MarkColumn column,
                                    std::string_view mark) {
  const std::string col = markColumn(column);
  if (tx.query("UPDATE productos_codigos SET " + col + " = :Marca WHERE Codigo = :Codigo AND Unico = 1 AND " + col +
               " = ''")
          .bind("Marca", mark)
          .bind("Codigo", codigo)
          .execute() == 1)
    return std::nullopt;
  // A locking read sees the mark a concurrent document has just committed, which this
  // transaction's snapshot might not.
  auto row = tx.query("SELECT " + col +
                      " AS Marca FROM productos_codigos WHERE Codigo = :Codigo AND Unico = 1 FOR UPDATE")
                 .bind("Codigo", codigo)
                 .optional();
  if (!row || row->text("Marca").empty()) return std::nullopt;
  return row->text("Marca");
}

void clearUnit(db::Transaction& tx, std::string_view codigo, MarkColumn column, std::string_view mark) {
  const std::string col = markColumn(column);
  tx.query("UPDATE productos_codigos SET " + col + " = '' WHERE Codigo = :Codigo AND Unico = 1 AND " + col +
           " = :Marca")
      .bind("Codigo", codigo)
      .bind("Marca", mark)
      .execute();
}

}  // namespace inventory
