/*
 * Builds the out-of-stock listing by filling a per-session work table from productos and reading
 * it back ordered by Nombre. outOfStockReport first gets the stock expression for the chosen
 * warehouse, then drops and recreates the work table, inserts the matching rows and returns them
 * through a query runner. The table persists after the call until dropOutOfStockTable removes it.
 */
#include "documents/out_of_stock_report.h"

#include "common/permissions.h"
#include "common/work_tables.h"
#include "inventory/stock.h"
#include "inventory/stock_report.h"
#include "report/db_source.h"

namespace documents {

namespace {

db::Identifier workTable(const common::SessionContext& ctx) { return common::workTable(ctx, "productos_agotados"); }

void createWorkTable(db::Connection& c, const db::Identifier& tabla) {
  c.query("DROP TABLE IF EXISTS " + tabla.quoted()).execute();
  c.query("CREATE TABLE " + tabla.quoted() +
          " (Plu VARCHAR(20), CodigoBarras VARCHAR(20), Referencia VARCHAR(20), Nombre VARCHAR(100),"
          " Marca VARCHAR(50), Grupo VARCHAR(50), Costo DOUBLE(100,2), PrecioPublico DOUBLE(100,2),"
          " StockInformado DOUBLE(100,2), KEY (Plu), KEY (CodigoBarras), KEY (Referencia), KEY (Nombre),"
          " KEY (Marca), KEY (Grupo), KEY (Costo), KEY (PrecioPublico), KEY (StockInformado))")
      .execute();
}

}  // namespace

report::Dataset outOfStockReport(const common::SessionContext& ctx, const OutOfStockFilter& filtro) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // The quantity is a SQL expression, not a value: it is spliced as text into both the select list
  // and the stock condition below.
  const std::string cantidad = inventory::quantity(ctx, tx, filtro.bodega);
  // The transaction only served to obtain the expression; nothing done in it is kept.
  tx.rollback();
  const db::Identifier tabla = workTable(ctx);
  // Recreating the table first leaves no rows from an earlier run of the same session.
  createWorkTable(*c, tabla);
  // The LEFT JOIN with c.Padre IS NULL keeps only products that are parent of no component row, so
  // composite products never appear.
  std::string sql =
      "INSERT INTO " + tabla.quoted() +
      " (Plu, CodigoBarras, Referencia, Nombre, Marca, Grupo, Costo, PrecioPublico, StockInformado)"
      " SELECT p.Plu, p.CodigoBarras, p.Referencia, p.Nombre, p.Marca, p.Grupo, IF(:VerCosto = 1, p.Costo, NULL),"
      " p.PrecioPublico, " + cantidad +
      " FROM productos p LEFT JOIN componentes c ON c.Padre = p.Plu"
      " WHERE c.Padre IS NULL AND " + inventory::stockTrackedCondition();
  if (filtro.grupo != "Todos") sql += " AND p.Grupo = :Grupo";
  // Agotados keeps stock below 1; Proximos keeps stock below StockMinimo, so a stock of 3 with a
  // minimum of 5 is listed.
  sql += filtro.modo == Agotamiento::Agotados ? " AND " + cantidad + " < 1" : " AND " + cantidad + " < p.StockMinimo";
  c->query(sql)
      .bind("VerCosto", perm::allowed(ctx.vPermisos, perm::EditarProductos) ? 1 : 0)
      .bind("Grupo", filtro.grupo)
      .execute();
  return report::queryRunner(*c)("SELECT * FROM " + tabla.quoted() + " ORDER BY Nombre", {});
}

void dropOutOfStockTable(const common::SessionContext& ctx) {
  ctx.company()->query("DROP TABLE IF EXISTS " + workTable(ctx).quoted()).execute();
}

}  // namespace documents
