/*
 * Builds the product movement report in a work table named for the session and the movement.
 * movementReport picks the movement's Shape and checks the payment form first. For sales it then
 * gives sellers to documents that have none. It recreates the work table and fills it with one
 * INSERT ... SELECT of registered lines, then reads back the detail and one totals row set for
 * each remaining name from rowSetNames. The Shape decides the table's columns, the two document
 * codes read, the quantity column and which filters apply. Filter values are bound as parameters;
 * only the payment column is written into the SQL, once paymentFormColumn accepts it.
 */
#include "documents/product_movement_report.h"

#include <string_view>

#include "common/user_binding.h"
#include "common/work_tables.h"
#include "db/identifier.h"
#include "documents/payment_forms.h"
#include "report/db_source.h"

namespace documents {

namespace {

struct Shape {
  std::string_view tabla;      // the work table's role
  std::string_view detalle;    // the detail row set's name
  // The two document codes whose lines are read, bound as :Codigo1 and :Codigo2.
  std::string_view codigo1, codigo2;
  std::string_view cantidad;   // the column the line's quantity goes to
  bool ventas = false;         // seller, brand, maker, seller fix, cost 0 shown as 1
  bool codigoDeLinea = true;   // the code matches the line's Codigo too, and is kept
};

// Proveedor leaves the switch and falls to kProveedor, so every Movimiento gets a shape.
const Shape& shapeOf(Movimiento movimiento) {
  static const Shape kVentas{"venta_productos", "VentaProductos", "RV", "FV", "Salidas", true, true};
  static const Shape kCompras{"compra_productos", "CompraProductos", "RC", "FC", "Entradas", false, true};
  static const Shape kProveedor{"productos_proveedor", "ProductosProveedor", "RC", "FC", "Entradas", false, false};
  switch (movimiento) {
    case Movimiento::Ventas: return kVentas;
    case Movimiento::Compras: return kCompras;
    case Movimiento::Proveedor: break;
  }
  return kProveedor;
}

bool todos(const std::string& value) {
  return value.empty() || value == MovementReportFilter::kTodos || value == MovementReportFilter::kTodas;
}

// The header column a payment form is paid in; only these names reach the statement.
std::string_view paymentColumn(const std::string& forma) {
  // Any name paymentFormColumn does not know throws here. Because of this, conditions never writes
  // an unknown column into the SQL.
  if (auto columna = paymentFormColumn(forma)) return *columna;
  throw MovementReportError("La forma de pago " + forma + " no existe");
}

std::string workColumns(const Shape& shape) {
  // Must list the same columns in the same order as fillWorkTable's SELECT. For purchases this is
  // "Tercero, Plu, Codigo, Fecha, ...", and sales put Vendedor in front.
  std::string columns = shape.ventas ? "Vendedor, " : "";
  columns += "Tercero, Plu, ";
  if (shape.codigoDeLinea) columns += "Codigo, ";
  return columns + "Fecha, Hora, Documento, Entradas, Costo, Salidas, PrecioVenta, Saldo, Bodega";
}

void createWorkTable(db::Connection& c, const db::Identifier& tabla, const Shape& shape) {
  // Dropped first, so rows from an earlier run never mix into this one.
  c.query("DROP TABLE IF EXISTS " + tabla.quoted()).execute();
  std::string sql = "CREATE TABLE " + tabla.quoted() + " (";
  std::string keys;
  // Every column also gets its own KEY. The ", " left after the last column lets the KEY list
  // follow directly before the closing parenthesis.
  auto column = [&](const char* name, const char* type) {
    sql += std::string(name) + " " + type + ", ";
    keys += std::string(keys.empty() ? "" : ", ") + "KEY (" + name + ")";
  };
  if (shape.ventas) column("Vendedor", "VARCHAR(20)");
  column("Tercero", "VARCHAR(20)");
  column("Plu", "VARCHAR(20)");
  // As wide as the line's code: serial numbers are longer than a Plu.
  if (shape.codigoDeLinea) column("Codigo", "VARCHAR(50)");
  column("Fecha", "DATE");
  column("Hora", "TIME");
  column("Documento", "VARCHAR(20)");
  for (const char* name : {"Entradas", "Costo", "Salidas", "PrecioVenta", "Saldo"}) column(name, "DOUBLE(100,2)");
  column("Bodega", "VARCHAR(20)");
  c.query(sql + keys + ")").execute();
}

// The conditions on document and line besides period, codes and state, each bound.
std::string conditions(const common::SessionContext& ctx, const MovementReportFilter& f, const Shape& shape) {
  // The company condition is always present; the branch condition is added only when the user is
  // bound to a branch.
  std::string where = " AND m.Empresa = :Empresa";
  if (common::isBoundToBranch(ctx)) where += " AND m.Sucursal = :Sucursal";
  // With codigoDeLinea, the one :Codigo value matches either the line's Plu or its Codigo.
  if (!todos(f.codigo)) where += shape.codigoDeLinea ? " AND (d.Plu = :Codigo OR d.Codigo = :Codigo)" : " AND d.Plu = :Codigo";
  if (!todos(f.grupo)) where += " AND p.Grupo = :Grupo";
  if (shape.ventas && !todos(f.marca)) where += " AND p.Marca = :Marca";
  if (shape.ventas && !todos(f.fabricante)) where += " AND p.Fabricante = :Fabricante";
  if (!todos(f.bodega)) where += " AND d.Bodega = :Bodega";
  if (!todos(f.tercero)) where += " AND m.Tercero = :Tercero";
  if (shape.ventas && !todos(f.vendedor)) where += " AND m.Vendedor = :Vendedor";
  if (!todos(f.formaPago))
    where += " AND m." + db::Identifier::checked(paymentColumn(f.formaPago)).quoted() + " > 0";
  return where;
}

db::Query& bindFilter(db::Query& q, const common::SessionContext& ctx, const MovementReportFilter& f,
                      const Shape& shape) {
  // Binds every parameter name, whether or not the SQL uses it, so giveSellers and fillWorkTable
  // can share this one binder.
  return q.bind("Empresa", ctx.empresa())
      .bind("Sucursal", ctx.sucursal())
      .bind("Codigo1", std::string(shape.codigo1))
      .bind("Codigo2", std::string(shape.codigo2))
      .bind("Codigo", f.codigo)
      .bind("Grupo", f.grupo)
      .bind("Marca", f.marca)
      .bind("Fabricante", f.fabricante)
      .bind("Bodega", f.bodega)
      .bind("Tercero", f.tercero)
      .bind("Vendedor", f.vendedor)
      .bind("Desde", f.desde)
      .bind("Hasta", f.hasta);
}

// Documents without a seller take their creating user, among the ones the report reads.
void giveSellers(db::Connection& c, const common::SessionContext& ctx, const MovementReportFilter& f,
                 const Shape& shape) {
  // Limited only by company, branch and the two document codes, not by the period or the other
  // filters. Every such document without a seller gets its creating user.
  std::string sql = "UPDATE documentos_maestro m SET m.Vendedor = m.Usuario WHERE m.Vendedor = ''"
                    " AND m.Documento IN (:Codigo1, :Codigo2) AND m.Empresa = :Empresa";
  if (common::isBoundToBranch(ctx)) sql += " AND m.Sucursal = :Sucursal";
  db::Query q = c.query(sql);
  bindFilter(q, ctx, f, shape).execute();
}

void fillWorkTable(db::Connection& c, const db::Identifier& tabla, const common::SessionContext& ctx,
                   const MovementReportFilter& f, const Shape& shape) {
  // True only for sales. The quantity then goes to Salidas and Entradas gets 0; for the other
  // movements it is the reverse.
  const bool salida = shape.cantidad == "Salidas";
  // The work table's Vendedor is written as ''. The seller filter acts through m.Vendedor in
  // conditions, not through this column.
  std::string select = shape.ventas ? "'', " : "";
  select += "m.Tercero, d.Plu, ";
  if (shape.codigoDeLinea) select += "d.Codigo, ";
  // A missing Hora takes the current time. Documento is stored as code and number joined, such as
  // "FV-15". Saldo is always written as 0.
  select += "m.Fecha, IFNULL(m.Hora, CURTIME()), CONCAT(m.Documento, '-', m.Numero), ";
  select += salida ? "0, " : "IFNULL(d.Cantidad, 0), ";
  // A sale without a cost counts one peso per unit.
  select += shape.ventas ? "IF(IFNULL(d.Costo, 0) = 0, 1, d.Costo), " : "IFNULL(d.Costo, 0), ";
  select += salida ? "IFNULL(d.Cantidad, 0), " : "0, ";
  select += "IFNULL(d.PrecioConDescuento, 0), 0, d.Bodega";
  db::Query q = c.query(
      "INSERT INTO " + tabla.quoted() + " (" + workColumns(shape) + ") SELECT " + select +
      " FROM documentos_detalle d JOIN productos p ON p.Plu = d.Plu"
      " JOIN documentos_maestro m ON m.Empresa = d.Empresa AND m.Sucursal = d.Sucursal"
      " AND m.Documento = d.Documento AND m.Numero = d.Numero"
      " WHERE m.Fecha BETWEEN :Desde AND :Hasta AND m.Documento IN (:Codigo1, :Codigo2)"
      " AND m.Estado = 'Registrada'" + conditions(ctx, f, shape) + " GROUP BY d.Id, d.Bodega");
  bindFilter(q, ctx, f, shape).execute();
}

report::Dataset detail(db::Connection& c, const db::Identifier& tabla, Movimiento movimiento) {
  // CostoActual is the product's cost now, shown beside the cost the line carried.
  std::string sql = "SELECT s.*, p.Id, p.Nombre, p.Grupo, p.Costo AS CostoActual";
  if (movimiento == Movimiento::Proveedor) sql += ", t.Nombre AS NombreTercero";
  sql += " FROM " + tabla.quoted() + " s JOIN productos p ON p.Plu = s.Plu";
  // A LEFT JOIN keeps lines whose Tercero has no terceros row; their NombreTercero is null.
  if (movimiento == Movimiento::Proveedor)
    sql += " LEFT JOIN terceros t ON t.NumeroIdentificacion = s.Tercero";
  return report::queryRunner(c)(sql + " ORDER BY s.Fecha, s.Hora, s.Documento", {});
}

// Quantity, cost and price summed over the product's column `por`, ordered by it.
report::Dataset totals(db::Connection& c, const db::Identifier& tabla, const Shape& shape, std::string_view por) {
  const std::string cantidad(shape.cantidad);
  std::string sql = "SELECT ";
  // Grouped by Plu, so the name and group are taken through MAX.
  if (por == "Plu") sql += "s.Plu, MAX(p.Nombre) AS Nombre, MAX(p.Grupo) AS Grupo";
  else sql += "p." + std::string(por);
  // Cost and price are multiplied by the quantity before summing. For example, 2 units at 50 plus
  // 3 at 60 give a Costo of 280. Sales lines without a cost were stored as 1.
  sql += ", SUM(s." + cantidad + ") AS " + cantidad + ", SUM(s.Costo * s." + cantidad + ") AS Costo, SUM(s.PrecioVenta * s." +
         cantidad + ") AS PrecioVenta FROM " + tabla.quoted() + " s JOIN productos p ON p.Plu = s.Plu";
  if (por == "Plu") sql += " GROUP BY s.Plu ORDER BY MAX(p.Nombre), s.Plu";
  else sql += " GROUP BY p." + std::string(por) + " ORDER BY p." + std::string(por);
  return report::queryRunner(c)(sql, {});
}

}  // namespace

std::vector<std::string> rowSetNames(Movimiento movimiento) {
  std::vector<std::string> names = {std::string(shapeOf(movimiento).detalle), "TotalesPorProducto", "TotalesPorGrupo"};
  // Only sales add brand and maker totals. The order matters, because movementReport pairs
  // names[i] with por[i - 1].
  if (movimiento == Movimiento::Ventas) names.insert(names.end(), {"TotalesPorMarca", "TotalesPorFabricante"});
  return names;
}

std::vector<std::pair<std::string, report::Dataset>> movementReport(const common::SessionContext& ctx,
                                                                    const MovementReportFilter& filtro) {
  const Shape& shape = shapeOf(filtro.movimiento);
  // Refused before anything is written, the sellers included.
  if (!todos(filtro.formaPago)) paymentColumn(filtro.formaPago);
  db::Lease c = ctx.company();
  if (shape.ventas) giveSellers(*c, ctx, filtro, shape);
  const db::Identifier tabla = common::workTable(ctx, shape.tabla);
  createWorkTable(*c, tabla, shape);
  fillWorkTable(*c, tabla, ctx, filtro, shape);
  const std::vector<std::string> names = rowSetNames(filtro.movimiento);
  std::vector<std::pair<std::string, report::Dataset>> rowSets;
  // The detail row set comes first; the screen checks only its rows to decide whether anything was
  // found.
  rowSets.emplace_back(names[0], detail(*c, tabla, filtro.movimiento));
  const std::string_view por[] = {"Plu", "Grupo", "Marca", "Fabricante"};
  for (std::size_t i = 1; i < names.size(); ++i) rowSets.emplace_back(names[i], totals(*c, tabla, shape, por[i - 1]));
  return rowSets;
}

void dropMovementTable(const common::SessionContext& ctx, Movimiento movimiento) {
  // Recomputes the same name through workTable and the movement's role, so it drops the table that
  // movementReport built.
  ctx.company()->query("DROP TABLE IF EXISTS " + common::workTable(ctx, shapeOf(movimiento).tabla).quoted()).execute();
}

}  // namespace documents
