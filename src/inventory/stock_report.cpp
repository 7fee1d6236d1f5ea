/*
 * Builds the stock report. It first works out the quantity expression to list, then fills a
 * per-session work table from productos with that expression. The cost is included only for users
 * allowed to edit products, and Plu and Grupo are filtered with LIKE patterns. It returns the
 * table's rows ordered by name. Warehouse names reach the SQL only as column identifiers checked
 * through Warehouse::of.
 */
#include "inventory/stock_report.h"

#include <optional>

#include "common/permissions.h"
#include "common/user_binding.h"
#include "common/work_tables.h"
#include "inventory/stock.h"
#include "report/db_source.h"

namespace inventory {
namespace {

std::string pattern(const std::string& value, const char* everything) {
  // The "everything" choice matches any value; any other value matches as a substring, so "AB"
  // becomes "%AB%".
  return value == everything ? "%%" : "%" + value + "%";
}

// The warehouse's column, when the session may report on it.
std::optional<db::Identifier> warehouseColumn(const common::SessionContext& ctx, db::Transaction& tx,
                                              const std::string& nombre) {
  std::string empresa = ctx.empresa();
  // A user bound to no company may report on any company's warehouse, so the owner is taken as the
  // lowest-Id company with a warehouse of that name.
  if (!common::isBoundToCompany(ctx)) {
    auto owner = tx.query("SELECT Empresa FROM bodegas WHERE Nombre = :Nombre ORDER BY Id LIMIT 1")
                     .bind("Nombre", nombre)
                     .optional();
    if (!owner) return std::nullopt;
    empresa = owner->text("Empresa");
  }
  auto bodega = Warehouse::of(tx, empresa, nombre);
  if (!bodega) return std::nullopt;
  return bodega->column();
}

void createWorkTable(db::Connection& c, const db::Identifier& tabla) {
  // The work table is an ordinary table that is dropped and created again on each run, so it holds
  // only this run's rows.
  c.query("DROP TABLE IF EXISTS " + tabla.quoted()).execute();
  c.query("CREATE TABLE " + tabla.quoted() +
          " (Plu VARCHAR(20), Nombre VARCHAR(100), StockInformado DOUBLE(100,2), Costo DOUBLE(100,2),"
          " PrecioPublico DOUBLE(100,2), PrecioCredito DOUBLE(100,2), PrecioMayorista DOUBLE(100,2),"
          " Grupo VARCHAR(100), KEY (Plu), KEY (Nombre), KEY (StockInformado), KEY (Grupo))")
      .execute();
}

}  // namespace

std::vector<std::string> reportWarehouses(const common::SessionContext& ctx) {
  db::Lease c = ctx.company();
  std::vector<std::string> nombres;
  // GROUP BY Nombre lists a name once even when several companies have a warehouse with it.
  auto query = common::isBoundToCompany(ctx)
                   ? c->query("SELECT Nombre FROM bodegas WHERE Empresa = :Empresa GROUP BY Nombre ORDER BY Nombre")
                         .bind("Empresa", ctx.empresa())
                   : c->query("SELECT Nombre FROM bodegas GROUP BY Nombre ORDER BY Nombre");
  for (const db::Row& row : query.all()) nombres.push_back(row.text("Nombre"));
  return nombres;
}

// What the report lists as the quantity: one warehouse's column, or the stock of every
// warehouse the session may see (a user bound to a company does not see the others').
std::string quantity(const common::SessionContext& ctx, db::Transaction& tx, const std::string& bodega) {
  if (bodega != StockReportFilter::kTodas) {
    auto column = warehouseColumn(ctx, tx, bodega);
    if (!column) throw StockReportError("La bodega " + bodega + " no existe en esta empresa");
    return column->quoted();
  }
  // An unbound user sees every warehouse, so productos.Stock, which moves with each warehouse
  // column, stands for their sum.
  if (!common::isBoundToCompany(ctx)) return "Stock";
  std::string sum;
  // Only names that resolve to a valid column are summed, and IFNULL keeps one NULL column from
  // making the whole sum NULL; with no columns at all, the quantity is the literal 0.
  for (const std::string& nombre : reportWarehouses(ctx))
    if (auto column = warehouseColumn(ctx, tx, nombre))
      sum += (sum.empty() ? "" : " + ") + std::string("IFNULL(") + column->quoted() + ", 0)";
  return sum.empty() ? "0" : "(" + sum + ")";
}

report::Dataset stockReport(const common::SessionContext& ctx, const StockReportFilter& filtro) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // The transaction serves only the lookups made through Warehouse::of, and it is rolled back
  // because nothing is written in it.
  const std::string cantidad = quantity(ctx, tx, filtro.bodega);
  tx.rollback();
  const db::Identifier tabla = common::workTable(ctx, "existencias");
  createWorkTable(*c, tabla);
  std::string sql = "INSERT INTO " + tabla.quoted() +
                    " (Plu, Nombre, StockInformado, Costo, PrecioPublico, PrecioCredito, PrecioMayorista, Grupo)"
                    " SELECT Plu, Nombre, " + cantidad + ", IF(:VerCosto = 1, Costo, NULL), PrecioPublico,"
                    " PrecioCredito, PrecioMayorista, Grupo FROM productos"
                    " WHERE Plu LIKE :VariablePlu AND Grupo LIKE :VariableGrupo";
  if (filtro.existencia == Existencia::Con) sql += " AND " + cantidad + " > 0";
  // "Sin" keeps quantities below one, so a fraction such as 0.5 or any negative quantity counts as
  // without stock.
  if (filtro.existencia == Existencia::Sin) sql += " AND " + cantidad + " < 1";
  c->query(sql)
      .bind("VerCosto", perm::allowed(ctx.vPermisos, perm::EditarProductos) ? 1 : 0)
      .bind("VariablePlu", pattern(filtro.plu, StockReportFilter::kTodos))
      .bind("VariableGrupo", pattern(filtro.grupo, StockReportFilter::kTodos))
      .execute();
  return report::queryRunner(*c)("SELECT * FROM " + tabla.quoted() + " ORDER BY Nombre", {});
}

}  // namespace inventory
