/*
 * Builds the documents report in two stages on one leased company connection: fillWorkTable copies
 * the matching headers of one type into the session's work table, then documentsSql or chartSql
 * reads that table back as a listing, a listing with lines, or chart sums. Filter values travel
 * only as bound parameters; only column names written here and a known payment form's column are
 * spliced into SQL. Bound users stay inside their own company and branch, and without the cost
 * permission the cost columns are emptied after reading.
 */
#include "documents/documents_report.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "common/choice_items.h"
#include "common/permissions.h"
#include "common/user_binding.h"
#include "common/work_tables.h"
#include "db/connection.h"
#include "documents/payment_forms.h"
#include "report/db_source.h"

namespace documents {

namespace {

// Only a known payment form's column reaches the statement.
std::string paymentCondition(const std::string& forma) {
  // "Todas" adds no condition; any other text must name a payment form with a column, and a header
  // is kept only when it holds a positive amount there.
  if (forma == "Todas") return "";
  auto columna = paymentFormColumn(forma);
  if (!columna) throw std::invalid_argument("Forma de pago desconocida: " + forma);
  return " AND " + std::string(*columna) + " > 0";
}

db::Identifier workTable(const common::SessionContext& ctx) { return common::workTable(ctx, "documentos"); }

using Params = std::vector<std::pair<std::string, std::string>>;

// A chosen value is compared whole; the word for "every one" adds no condition.
void whereEqual(std::string& sql, Params& params, const char* column, const std::string& value,
                std::string_view todos) {
  if (value == todos) return;
  // The parameter is the column prefixed with "v", such as "vTercero", so each column binds once
  // per statement.
  std::string name = std::string("v") + column;
  sql += std::string(" AND ") + column + " = :" + name;
  params.emplace_back(name, value);
}

// A bound user's own company and branch, whatever the combos sent.
void whereBound(std::string& sql, Params& params, const common::SessionContext& ctx) {
  // These are added on top of any chosen company or branch: a bound user who picked another
  // company gets no rows rather than that company's.
  if (common::isBoundToCompany(ctx)) {
    sql += " AND Empresa = :EmpresaPropia";
    params.emplace_back("EmpresaPropia", ctx.empresa());
  }
  if (common::isBoundToBranch(ctx)) {
    sql += " AND Sucursal = :SucursalPropia";
    params.emplace_back("SucursalPropia", ctx.sucursal());
  }
}

// The work table is made from SELECT *, so it mirrors documentos_maestro column for column even
// after the header gains columns. Only the key is indexed: the report reads every row once, and
// the header's other indexes made filling a year of documents three times slower.
void fillWorkTable(db::Connection& c, const common::SessionContext& ctx, const db::Identifier& tabla,
                   const ReportFilter& f) {
  std::string sql = "CREATE TABLE " + tabla.quoted() +
                    " (PRIMARY KEY (Empresa, Sucursal, Documento, Numero))"
                    " SELECT * FROM documentos_maestro WHERE Documento = :vDocumento";
  Params params = {{"vDocumento", f.codigo}};
  whereEqual(sql, params, "Empresa", f.empresa, kTodas);
  whereEqual(sql, params, "Sucursal", f.sucursal, kTodas);
  whereEqual(sql, params, "Tercero", f.tercero, kTodos);
  whereEqual(sql, params, "Usuario", f.usuario, kTodos);
  whereEqual(sql, params, "Vendedor", f.vendedor, kTodos);
  whereBound(sql, params, ctx);
  sql += paymentCondition(f.formaPago);
  // BETWEEN includes both ends, so desde equal to hasta reports that single day.
  sql += " AND Fecha BETWEEN :vDesde AND :vHasta";
  params.emplace_back("vDesde", f.desde);
  params.emplace_back("vHasta", f.hasta);
  // The previous report's table is dropped first, so CREATE TABLE does not fail on it and old rows
  // never mix with the new ones.
  c.query("DROP TABLE IF EXISTS " + tabla.quoted()).execute();
  db::Query create = c.query(sql);
  for (const auto& [name, value] : params) create.bind(name, value);
  create.execute();
}

std::string documentsSql(const db::Identifier& tabla, bool detalle) {
  std::string sql = "SELECT m.*, t.Nombre AS NombreTercero, u.Nombre AS ProcesadoPor, v.Nombre AS NombreVendedor";
  // The line's number within its document lets the template count the document's totals once.
  if (detalle)
    sql += ", d.*, ROW_NUMBER() OVER (PARTITION BY m.Empresa, m.Sucursal, m.Numero ORDER BY d.Id) AS NumeroLinea";
  sql += " FROM " + tabla.quoted() +
         " m LEFT OUTER JOIN terceros t ON t.NumeroIdentificacion = m.Tercero"
         " LEFT OUTER JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario"
         " LEFT OUTER JOIN usuarios v ON v.NumeroIdentificacion = m.Vendedor";
  if (!detalle) return sql + " GROUP BY m.Empresa, m.Sucursal, m.Documento, m.Numero ORDER BY m.Fecha, m.Numero";
  // The left join keeps a header with no lines as one row whose line columns are null.
  return sql +
         " LEFT OUTER JOIN documentos_detalle d ON d.Empresa = m.Empresa AND d.Sucursal = m.Sucursal"
         " AND d.Documento = m.Documento AND d.Numero = m.Numero"
         " GROUP BY m.Empresa, m.Sucursal, m.Documento, m.Numero, d.Id ORDER BY m.Fecha, m.Numero, d.Id";
}

// Months of different years are different bars, in calendar order.
std::string chartSql(const db::Identifier& tabla, ReportGrouping agrupar) {
  // Only headers in state Registrada count toward the chart sums.
  const std::string sumas =
      "SUM(CostoTotal) AS ValorCosto, SUM(Total) AS ValorVenta, SUM(ValorUtilidad) AS ValorUtilidad FROM " +
      tabla.quoted() + " WHERE Estado = 'Registrada'";
  switch (agrupar) {
    case ReportGrouping::PorDia:
      return "SELECT Fecha, " + sumas + " GROUP BY Fecha ORDER BY Fecha";
    case ReportGrouping::PorMes:
      // Grouping by year as well as month keeps the same month of two years as separate bars,
      // ordered by year, then month.
      return "SELECT YEAR(Fecha) AS Anio, MONTH(Fecha) AS Mes, " + sumas +
             " GROUP BY YEAR(Fecha), MONTH(Fecha) ORDER BY Anio, Mes";
    case ReportGrouping::PorAnio:
      // The year goes out under the name Fecha, so the daily and yearly groupings share the first
      // column's name.
      return "SELECT YEAR(Fecha) AS Fecha, " + sumas + " GROUP BY YEAR(Fecha) ORDER BY Fecha";
  }
  throw std::invalid_argument("Agrupación desconocida");
}

std::int64_t integerOf(const report::Value& v) {
  if (const auto* i = v.get<std::int64_t>()) return *i;
  // A double is truncated toward zero; any other kind of value is a logic error.
  if (const auto* d = v.get<double>()) return static_cast<std::int64_t>(*d);
  throw std::logic_error("Se esperaba un número entero");
}

// Anio, Mes, sums -> Fecha as the month's name, sums.
report::Dataset withMonthNames(const report::Dataset& meses) {
  report::Dataset out;
  out.fields = {{"Fecha", report::FieldType::Text}};
  // Skips Anio and Mes, keeping the sum columns in their order after the new Fecha.
  out.fields.insert(out.fields.end(), meses.fields.begin() + 2, meses.fields.end());
  // Rows come ordered by year, so the first and last years differ exactly when the range spans
  // several years, and only then does each label carry its year. An empty set gives the fields but
  // no rows.
  const bool variosAnios = !meses.rows.empty() && integerOf(meses.rows.front()[0]) != integerOf(meses.rows.back()[0]);
  for (const auto& row : meses.rows) {
    std::vector<report::Value> fila = {
        monthLabel(static_cast<int>(integerOf(row[0])), static_cast<int>(integerOf(row[1])), variosAnios)};
    fila.insert(fila.end(), row.begin() + 2, row.end());
    out.rows.push_back(std::move(fila));
  }
  return out;
}

// "CostoTotal", "CostoGravado_1" (a line's), "ValorUtilidad"...: what only the cost permission shows.
bool isCostField(std::string name) {
  // Only the part before the last underscore is judged: "CostoGravado_1" becomes "CostoGravado"
  // and matches the "Costo" prefix, while a name without an underscore is judged whole.
  if (auto cut = name.find_last_of('_'); cut != std::string::npos) name.resize(cut);
  return name.rfind("Costo", 0) == 0 || name == "ValorCosto" || name == "ValorUtilidad" ||
         name == "PorcentajeUtilidad";
}

// Values are emptied but the columns stay, so the template finds the same fields with or without
// the permission.
void withoutCosts(report::Dataset& rows) {
  for (std::size_t i = 0; i < rows.fields.size(); ++i)
    if (isCostField(rows.fields[i].name))
      for (auto& row : rows.rows) row[i] = report::Value();
}

}  // namespace

const std::vector<std::string>& reportLayouts() {
  static const std::vector<std::string> items = {"General", "Con detalle", "Con gráficas"};
  return items;
}

const std::vector<std::string>& reportGroupings() {
  static const std::vector<std::string> items = {"Por día", "Por mes", "Por año"};
  return items;
}

const std::vector<std::string>& reportPaymentForms() {
  static const std::vector<std::string> items = {"Todas",   "Efectivo",     "Crédito", "Cheque",
                                                 "Tarjeta", "Consignación", "Bono"};
  return items;
}

std::vector<std::string> reportCompanies(const common::SessionContext& ctx) {
  // A bound user gets only the session's company, with no "Todas" choice.
  if (common::isBoundToCompany(ctx)) return {ctx.empresa()};
  return common::columnItems(ctx.company()->query("SELECT RazonSocial FROM empresas GROUP BY RazonSocial"),
                             {std::string(kTodas)});
}

std::vector<std::string> reportBranches(const common::SessionContext& ctx) {
  if (common::isBoundToBranch(ctx)) return {ctx.sucursal()};
  db::Lease c = ctx.company();
  // Bound to a company but not to a branch: "Todas" plus that company's branch names.
  if (common::isBoundToCompany(ctx))
    return common::columnItems(
        c->query("SELECT Nombre FROM sucursales WHERE Empresa = :Empresa GROUP BY Nombre").bind("Empresa", ctx.empresa()),
        {std::string(kTodas)});
  return common::columnItems(c->query("SELECT Nombre FROM sucursales GROUP BY Nombre"), {std::string(kTodas)});
}

report::Dataset documentsReport(const common::SessionContext& ctx, const ReportFilter& filtro) {
  const db::Identifier tabla = workTable(ctx);
  db::Lease c = ctx.company();
  fillWorkTable(*c, ctx, tabla, filtro);
  auto leer = report::queryRunner(*c);
  report::Dataset filas;
  // The chart layout ignores detail; only the monthly grouping needs its year and month turned
  // into labels.
  if (filtro.opciones != ReportLayout::ConGraficas)
    filas = leer(documentsSql(tabla, filtro.opciones == ReportLayout::ConDetalle), {});
  else if (filtro.agrupar == ReportGrouping::PorMes)
    filas = withMonthNames(leer(chartSql(tabla, filtro.agrupar), {}));
  else
    filas = leer(chartSql(tabla, filtro.agrupar), {});
  // EditarProductos is the permission that shows costs here; it is checked after reading,
  // whichever layout was built.
  if (!perm::allowed(ctx.vPermisos, perm::EditarProductos)) withoutCosts(filas);
  return filas;
}

std::string monthLabel(int year, int month, bool withYear) {
  static constexpr std::array<const char*, 12> kMeses = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",
                                                          "Junio", "Julio",   "Agosto",     "Septiembre",
                                                          "Octubre", "Noviembre", "Diciembre"};
  // Month 3 gives index 2, "Marzo"; with withYear the year follows after a space.
  if (month < 1 || month > 12) throw std::out_of_range("Mes fuera de rango: " + std::to_string(month));
  std::string label = kMeses[static_cast<std::size_t>(month - 1)];
  return withYear ? label + " " + std::to_string(year) : label;
}

void dropReportTable(const common::SessionContext& ctx) {
  // IF EXISTS makes this do nothing when no report was run in the session.
  ctx.company()->query("DROP TABLE IF EXISTS " + workTable(ctx).quoted()).execute();
}

}  // namespace documents
