/*
 * Implements the product catalogue rules: a fixed kind table gives each kind's two flags, prices
 * and margins are rounded to cents, and the code columns are checked against other products' rows.
 * A PLU counts as in use when any other table holds it in a Plu, Padre or Hijo column, or when a
 * non-QR photo is linked to it. saveProduct and deleteProduct each lease a company connection and
 * run one transaction. Each locks the product row with FOR UPDATE, writes, adds its audit row,
 * then commits. When the PLU changes, saveProduct moves the QR photo to the new PLU before the
 * audit row.
 */
#include "masterdata/products.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/audit.h"
#include "common/row_statement.h"
#include "db/identifier.h"
#include "db/transaction.h"
#include "masterdata/references.h"

namespace masterdata {

namespace {
// Braced flags follow KindFlags' member order, mostrarPublico then manejaStock, so "Intangible"
// {1, 0} is shown to the public but keeps no stock.
struct Kind {
  std::string tipo;
  KindFlags flags;
};
// Built once on first call; productKinds and kindFlags both read it, so reordering entries
// reorders the screens' choices.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"Producto terminado", {1, 1}},   {"Producto fabricado", {1, 1}}, {"Componente no venta", {0, 0}},
      {"Componente venta", {1, 1}},     {"Ingrediente no venta", {0, 0}}, {"Ingrediente venta", {1, 1}},
      {"Intangible", {1, 0}},           {"Servicio", {1, 0}},           {"Producto de alquiler", {1, 1}},
  };
  return all;
}

// Rounds to two decimals through a scaled round, e.g. 12.3456 becomes 1234.56, rounds to 1235 and
// returns 12.35.
double cents(double value) { return std::round(value * 100.0) / 100.0; }


// Linear scan where the first pair with the column wins; an absent column yields an empty string,
// so a field list without Plu gives "".
std::string fieldText(const ProductFields& fields, std::string_view column) {
  for (const auto& [name, value] : fields)
    if (name == column) return value.text();
  return {};
}
}  // namespace

const std::vector<std::string>& productKinds() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Kind& k : kinds()) out.push_back(k.tipo);
    return out;
  }();
  return names;
}

// Exact, case-sensitive match against the kind names; "servicio" finds nothing.
std::optional<KindFlags> kindFlags(std::string_view tipo) {
  for (const Kind& k : kinds())
    if (k.tipo == tipo) return k.flags;
  return std::nullopt;
}

// Margin is a percentage over cost: costo 1000 and margen 30 give 130 * 1000 / 100 = 1300.
double priceFromMargin(double costo, double margen) { return cents((margen + 100.0) * costo / 100.0); }

// The zero-cost guard keeps the division below defined; costo 1000 and precio 1300 give 300 * 100
// / 1000 = 30.
std::optional<double> marginFromPrice(double costo, double precio) {
  if (costo == 0) return std::nullopt;
  return cents((precio - costo) * 100.0 / costo);
}

// The column name is spliced into the SQL text and cannot be bound, so it must pass the fixed list
// first; value and id are bound, and the row with this id is skipped so a product keeps its own
// code when edited.
bool productValueTaken(db::Connection& c, std::string_view column, const std::string& value, std::int64_t id) {
  static const std::vector<std::string_view> allowed = {"Plu", "CodigoBarras", "Referencia"};
  if (std::find(allowed.begin(), allowed.end(), column) == allowed.end())
    throw std::invalid_argument("not a product code column: " + std::string(column));
  auto name = db::Identifier::checked(column).quoted();
  return !c.query("SELECT Id FROM productos WHERE " + name + " = :Valor AND Id <> :Id LIMIT 1")
              .bind("Valor", value)
              .bind("Id", id)
              .all()
              .empty();
}

// Scans every table except productos for the PLU in a Plu, Padre or Hijo column, and stops at the
// first table that holds it.
bool pluReferenced(db::Connection& c, const std::string& plu) {
  if (referenced(c, {"Plu", "Padre", "Hijo"}, plu, "productos")) return true;
  // The QR image is drawn again from the bar code and follows a renamed PLU (saveProduct).
  return !c.query("SELECT Id FROM fotografias WHERE Enlace = :Plu AND Modulo = 'Productos' AND Tipo <> 'QR' LIMIT 1")
              .bind("Plu", plu)
              .all()
              .empty();
}

// Each warehouse's Nombre is returned as a column name, ordered by company and then by Id.
std::vector<std::string> warehouseColumns(db::Connection& c) {
  std::vector<std::string> out;
  for (const db::Row& row : c.query("SELECT Nombre FROM bodegas ORDER BY Empresa, Id").all())
    out.push_back(row.text("Nombre"));
  return out;
}

std::int64_t saveProduct(const common::SessionContext& ctx, std::int64_t id, const ProductFields& fields) {
  common::RowStatement row("productos");
  for (const auto& [name, value] : fields) row.set(name, value);
  bool creando = id == 0;
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  std::string anterior;
  // Reads and locks the stored PLU before the update overwrites it; the QR rename below matches on
  // this old value.
  if (!creando)
    anterior = tx.query("SELECT Plu FROM productos WHERE Id = :Id FOR UPDATE").bind("Id", id).one().text("Plu");
  if (creando)
    row.insert(tx).execute();
  else
    row.update(tx, "Id = :IdProducto").bind("IdProducto", id).execute();
  // Read on the same leased connection right after the insert and before commit, so it is this
  // insert's Id.
  if (creando) id = static_cast<std::int64_t>(c->lastInsertId());
  std::string plu = fieldText(fields, "Plu");
  // Only the QR row follows the new PLU; other photos keep the old one, so callers must refuse a
  // PLU change once pluReferenced is true.
  if (!creando && anterior != plu)
    tx.query("UPDATE fotografias SET Enlace = :Plu WHERE Enlace = :Anterior AND Modulo = 'Productos' AND Tipo = 'QR'")
        .bind("Plu", plu)
        .bind("Anterior", anterior)
        .execute();
  common::audit(tx, ctx, creando ? "CREA NUEVO PRODUCTO" : "EDITA PRODUCTO", "PRODUCTOS",
                plu + "-" + fieldText(fields, "Nombre"));
  tx.commit();
  return id;
}

// When the row is already gone, it returns before any delete or audit row and never commits.
void deleteProduct(const common::SessionContext& ctx, std::int64_t id) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  auto row = tx.query("SELECT Plu, Nombre FROM productos WHERE Id = :Id FOR UPDATE").bind("Id", id).optional();
  if (!row) return;
  tx.query("DELETE FROM productos WHERE Id = :Id").bind("Id", id).execute();
  common::audit(tx, ctx, "ELIMINA PRODUCTO", "PRODUCTOS", row->text("Plu") + "-" + row->text("Nombre"));
  tx.commit();
}

}  // namespace masterdata
