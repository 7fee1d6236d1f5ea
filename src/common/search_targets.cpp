/*
 * Keeps a fixed table of search targets, each a listing's base SELECT with its searched columns,
 * its order and optional date, company, branch, document and name conditions. searchFilter() looks
 * a target up by name and appends AND conditions to its SELECT, binding the typed text as a
 * pattern under :Texto and every other value as a named parameter. searchRows() adds the target's
 * order and reads every row. userScope() supplies the company and branch a bound user is limited
 * to, and withoutBarcodeMarkers() strips bar-code markers from a text.
 */
#include "common/search_targets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "common/like_pattern.h"
#include "common/user_binding.h"
#include "db/connection.h"

namespace common {

namespace {

// CONCAT_WS('', ...) rather than CONCAT: a NULL column (an empty bar code) must not hide the row.
struct Target {
  // The key find() compares exactly, so case and spacing must match the caller's target name.
  std::string name;
  // Every entry ends in a WHERE clause, so searchFilter() can append its conditions with " AND ".
  std::string select;     // the listing's rows, with its fixed conditions
  std::string condition;  // on :Texto
  // Empty when the target has no date range; searchUsesDates() tests only this.
  std::string dateColumn;
  // Appended only by searchRows(), so the SQL a QuerySource wraps carries no order of its own.
  std::string order;
  // Bound targets: the company and branch columns, searched only when the user is not bound;
  // condition then holds the other searched columns, without CONCAT_WS.
  std::string companyColumn = {};
  std::string branchColumn = {};
  std::string documentColumn = {};  // limited to the listing's document code
  // Names of people the row points to, each matched on its own: looked up once in their small
  // tables instead of joined to every row before it is filtered.
  std::string names = {};
};

// Matches the row's user by name through a subquery on usuarios, reusing the same :Texto pattern
// as the text match.
constexpr const char* kUserName = "m.Usuario IN (SELECT NumeroIdentificacion FROM usuarios WHERE Nombre LIKE :Texto)";

// The movement listings' own rows, searched by their mark ("EP-12") among other texts.
Target movementTarget(std::string name, const std::string& table, const std::string& codigo) {
  // For "Entradas" the searched text starts with the literal "EP-" followed by the number, so
  // typing "EP-12" matches number 12 and also 120 or 121, since the pattern only has to be
  // contained.
  return {std::move(name),
          "SELECT m.*, IFNULL(u.Nombre, '') AS ProcesadoPor FROM " + table +
              " m LEFT OUTER JOIN usuarios u ON (u.NumeroIdentificacion = m.Usuario) WHERE m.Numero > 0",
          "'" + codigo + "-', m.Numero, m.Estado, m.Concepto",
          "m.Fecha",
          "m.Empresa, m.Sucursal, m.Numero DESC",
          "m.Empresa",
          "m.Sucursal",
          "",
          kUserName};
}

// Built once on first call and returned by reference, so the pointers find() hands out stay valid
// for the program's life.
const std::vector<Target>& targets() {
  // Fields are given in declaration order: name, select, condition, date column, order, then
  // company, branch, document and names. Usuarios, Productos, Bodegas, Proveedor, Cliente and both
  // pending lists leave the company column empty, so their condition is used as written.
  static const std::vector<Target> all = {
      {"Usuarios", "SELECT * FROM usuarios WHERE Id > 0",
       "CONCAT_WS('', Cargo, NumeroIdentificacion, Nombre, Barrio, Ciudad) LIKE :Texto", "", "Id"},
      {"Productos", "SELECT * FROM productos WHERE Id > 0",
       "(CONCAT_WS('', Plu, CodigoBarras, Referencia, Nombre, Marca, Fabricante, Grupo) LIKE :Texto "
       "OR Plu IN (SELECT Plu FROM productos_codigos WHERE Codigo LIKE :Texto))",
       "", "Id"},
      {"Bodegas", "SELECT * FROM bodegas WHERE Id > 0", "CONCAT_WS('', Nombre, Empresa) LIKE :Texto", "", "Id"},
      {"Proveedor", "SELECT * FROM terceros WHERE Id > 0 AND Categoria = 'Proveedor'",
       "CONCAT_WS('', NumeroIdentificacion, Nombre, Barrio, Zona, Ciudad, TelefonoFijo, TelefonoMovil, "
       "TipoEmpresa, Asesor) LIKE :Texto",
       "", "Id"},
      {"Cliente", "SELECT * FROM terceros WHERE Id > 0 AND Categoria = 'Cliente'",
       "CONCAT_WS('', NumeroIdentificacion, Nombre, Barrio, Zona, Ciudad, TelefonoFijo, TelefonoMovil, "
       "TipoEmpresa, Asesor) LIKE :Texto",
       "", "Id"},
      {"Documentos",
       "SELECT m.*, IFNULL(u.Nombre, '') AS ProcesadoPor, IFNULL(v.Nombre, '') AS NombreVendedor, "
       "IFNULL(t.Nombre, '') AS NombreTercero FROM documentos_maestro m "
       "LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario "
       "LEFT JOIN usuarios v ON v.NumeroIdentificacion = m.Vendedor "
       "LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero "
       "WHERE m.Numero > 0 AND m.Estado <> 'Iniciada'",
       "m.Documento, '-', m.Numero, m.Estado, m.Tercero", "m.Fecha", "Numero", "m.Empresa", "m.Sucursal",
       "m.Documento",
       std::string(kUserName) +
           " OR m.Vendedor IN (SELECT NumeroIdentificacion FROM usuarios WHERE Nombre LIKE :Texto)"
           " OR m.Tercero IN (SELECT NumeroIdentificacion FROM terceros WHERE Nombre LIKE :Texto)"},
      // The movement headers have no Id: their listings' own "Numero > 0" stands for it.
      movementTarget("Entradas", "entradas_maestro", "EP"),
      movementTarget("Salidas", "salidas_maestro", "SP"),
      movementTarget("Ajustes", "ajustes_maestro", "AJ"),
      movementTarget("Traslados", "traslados_maestro", "TR"),
      {"Devoluciones",
       "SELECT m.*, CONCAT(m.TipoDocumentoCruce, '-', m.NumeroDocumentoCruce) AS Documento, "
       "IFNULL(u.Nombre, '') AS ProcesadoPor FROM devoluciones_maestro m "
       "LEFT OUTER JOIN usuarios u ON (u.NumeroIdentificacion = m.Usuario) WHERE m.Id > 0",
       "'DV-', m.Numero, m.Estado, m.TipoDocumentoCruce, '-', m.NumeroDocumentoCruce, m.Concepto",
       "m.Fecha", "m.Empresa, m.Sucursal, m.Numero DESC", "m.Empresa", "m.Sucursal", "", kUserName},
      {"Centros de costo", "SELECT * FROM centros_costo WHERE Id > 0", "Codigo, Nombre, Responsable", "", "Id",
       "Empresa", "Sucursal"},
      {"Bancos", "SELECT * FROM bancos WHERE Id > 0", "Numero, Banco", "", "Id", "Empresa", "Sucursal"},
      {"ChequesPendientes", "SELECT * FROM cheques WHERE Id > 0",
       "CONCAT_WS('', Estado, Empresa, Sucursal, CuentaCheque, NumeroCheque, TipoDocumentoCruce, '-', "
       "NumeroDocumentoCruce, CuentaBanco, Tipo) LIKE :Texto",
       "FechaCheque", "Fecha, Id"},
      {"ConsignacionesPendientes", "SELECT * FROM consignaciones WHERE Id > 0",
       "CONCAT_WS('', Estado, Empresa, Sucursal, NumeroConsignacion, TipoDocumentoCruce, '-', "
       "NumeroDocumentoCruce, CuentaBanco, Tipo) LIKE :Texto",
       "FechaConsignacion", "Fecha, Id"},
      {"Comprobantes",
       "SELECT m.*, IFNULL(u.Nombre, '') AS ProcesadoPor, IFNULL(t.Nombre, '') AS NombreTercero "
       "FROM comprobantes_maestro m LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario "
       "LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero WHERE m.Numero > 0",
       "m.Documento, '-', m.Numero, m.Estado, m.Concepto, m.Observaciones, m.Tercero", "m.Fecha",
       "m.Empresa, m.Sucursal, m.Documento, m.Numero DESC", "m.Empresa", "m.Sucursal", "m.Documento",
       std::string(kUserName) +
           " OR m.Tercero IN (SELECT NumeroIdentificacion FROM terceros WHERE Nombre LIKE :Texto)"},
      // The crossings of the listing's vouchers only, and of the company and branch a bound
      // user sees, as on the list's own tab.
      {"Comprobantes cartera", "SELECT m.* FROM comprobantes_detalle_cartera m WHERE m.Numero > 0",
       "m.Documento, '-', m.Numero, m.TipoDocumentoCruce, '-', m.NumeroDocumentoCruce, m.Descripcion", "",
       "m.Empresa, m.Sucursal, m.Documento, m.Numero DESC", "m.Empresa", "m.Sucursal", "m.Documento"},
  };
  return all;
}

// A linear scan by name; it returns null rather than throwing, which isSearchTarget() relies on.
const Target* find(std::string_view name) {
  const auto& all = targets();
  auto it = std::find_if(all.begin(), all.end(), [&](const Target& t) { return t.name == name; });
  return it == all.end() ? nullptr : &*it;
}

// Throws for an unknown name, so searchFilter() and searchUsesDates() reject it before any SQL is
// built.
const Target& target(std::string_view name) {
  if (const Target* t = find(name)) return *t;
  throw std::invalid_argument("no listing searches the target " + std::string(name));
}

// Month and day reach int through unsigned, the conversion std::chrono offers for them.
db::Date date(std::chrono::year_month_day d) {
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

// Markers are removed in this order; "0(EMP)" is only removed together with its leading zero.
constexpr std::array<std::string_view, 18> kMarkers = {
    "0(EMP)",  "(SUC)",   "(NUM)",   "(DOC)EP", "(DOC)SP", "(DOC)AJ", "(DOC)TR", "(DOC)OC", "(DOC)RC",
    "(DOC)FC", "(DOC)DP", "(DOC)CT", "(DOC)PD", "(DOC)RV", "(DOC)FV", "(DOC)DC", "(DOC)EG", "(DOC)IG"};

std::size_t findIgnoringCase(const std::string& text, std::string_view marker) {
  auto same = [](char a, char b) {
    // Characters pass through unsigned char so bytes above 127 never reach toupper as negative
    // values.
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  auto it = std::search(text.begin(), text.end(), marker.begin(), marker.end(), same);
  return it == text.end() ? std::string::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace

bool isSearchTarget(std::string_view name) { return find(name) != nullptr; }

bool searchUsesDates(std::string_view name) { return !target(name).dateColumn.empty(); }

// The branch is taken only inside the company case: a user bound to a branch but not to a company
// gets neither, and empty fields leave searchFilter() unrestricted.
SearchScope userScope(const SessionContext& ctx, std::string documento) {
  SearchScope scope{std::move(documento), {}, {}};
  if (isBoundToCompany(ctx)) {
    scope.empresa = ctx.empresa();
    if (isBoundToBranch(ctx)) scope.sucursal = ctx.sucursal();
  }
  return scope;
}

SearchFilter searchFilter(std::string_view name, const std::string& text, const DateRange& dates,
                          const SearchScope& scope) {
  const Target& t = target(name);
  // The filter starts from the target's SELECT and order with :Texto already bound; later steps
  // only append conditions and parameters.
  SearchFilter filter{t.select, {{"Texto", containsPattern(text)}}, t.order};
  std::string matches = t.condition;
  // Example with Bancos: an unbound user gets "CONCAT_WS('', Empresa, Sucursal, Numero, Banco)
  // LIKE :Texto"; a user bound to company X gets " AND Empresa = :Empresa" with X, and the text
  // match drops Empresa from its list.
  if (!t.companyColumn.empty()) {
    // A bound user's company (and branch) is a condition, no longer searched text.
    std::string searched;
    auto bind = [&](const std::string& column, const std::string& value, const char* param) {
      // An empty value leaves that column searchable instead of adding a condition; the trailing
      // ", " is always followed by the target's column list, which is non-empty for every bound
      // target.
      if (value.empty()) return void(searched += column + ", ");
      filter.sql += " AND " + column + " = :" + param;
      filter.params.emplace_back(param, value);
    };
    bind(t.companyColumn, scope.empresa, "Empresa");
    bind(t.branchColumn, scope.sucursal, "Sucursal");
    matches = "CONCAT_WS('', " + searched + t.condition + ") LIKE :Texto";
  }
  // The name subqueries are joined with OR inside parentheses so they widen only the text match,
  // not the conditions already appended with AND.
  filter.sql += t.names.empty() ? " AND " + matches : " AND (" + matches + " OR " + t.names + ")";
  if (!t.documentColumn.empty()) {
    // Documentos, Comprobantes and Comprobantes cartera each have a document column, so each of
    // them throws here without a document code.
    if (scope.documento.empty()) throw std::invalid_argument("the target " + t.name + " needs the listing's document code");
    filter.sql += " AND " + t.documentColumn + " = :Documento";
    filter.params.emplace_back("Documento", scope.documento);
  }
  // BETWEEN includes both ends; for targets without a date column, dates is never read.
  if (!t.dateColumn.empty()) {
    filter.sql += " AND " + t.dateColumn + " BETWEEN :Desde AND :Hasta";
    filter.params.emplace_back("Desde", date(dates.desde));
    filter.params.emplace_back("Hasta", date(dates.hasta));
  }
  return filter;
}

db::Table searchRows(db::Connection& connection, const SearchFilter& filter) {
  // The order is the target's fixed text, and every parameter in filter.params is bound by name,
  // including any a caller appended.
  db::Query query = connection.query(filter.sql + " ORDER BY " + filter.order);
  for (const auto& [name, value] : filter.params) query.bind(name, value);
  return query.table();
}

// Each marker is searched again from the start after every erase, so repeats all go:
// "0(EMP)12(NUM)45" loses "0(EMP)" then "(NUM)" and becomes "1245".
std::string withoutBarcodeMarkers(std::string text) {
  for (std::string_view marker : kMarkers)
    for (std::size_t at = findIgnoringCase(text, marker); at != std::string::npos; at = findIgnoringCase(text, marker))
      text.erase(at, marker.size());
  return text;
}

}  // namespace common
