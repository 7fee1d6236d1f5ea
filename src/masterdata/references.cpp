/*
 * Finds which tables and columns could hold a value by reading information_schema, then checks
 * those tables for a row holding it. The schema is read at each call, so any table with a matching
 * column name counts. The value and company are bound parameters. Table and column names come from
 * the schema and pass Identifier::checked before they are spliced into the SQL.
 */
#include "masterdata/references.h"

#include <algorithm>

#include "db/identifier.h"

namespace masterdata {

namespace {

// One schema query per column name, with results appended in the order of columns. When
// withEmpresa is set, only tables that also have an Empresa column are returned.
std::vector<db::Row> referringColumns(db::Connection& c, const std::vector<std::string>& columns,
                                      const std::string& owner, bool withEmpresa) {
  std::vector<db::Row> out;
  for (const std::string& column : columns) {
    auto rows = c.query("SELECT k.TABLE_NAME AS Tabla, k.COLUMN_NAME AS Columna FROM information_schema.COLUMNS k "
                        "WHERE k.TABLE_SCHEMA = DATABASE() AND k.COLUMN_NAME = :Columna AND k.TABLE_NAME <> :Owner "
                        "AND (:ConEmpresa = 0 OR EXISTS (SELECT 1 FROM information_schema.COLUMNS e "
                        "WHERE e.TABLE_SCHEMA = k.TABLE_SCHEMA AND e.TABLE_NAME = k.TABLE_NAME "
                        "AND e.COLUMN_NAME = 'Empresa'))")
                    .bind("Columna", column)
                    .bind("Owner", owner)
                    .bind("ConEmpresa", withEmpresa)
                    .all();
    out.insert(out.end(), rows.begin(), rows.end());
  }
  return out;
}

}  // namespace

// any_of stops at the first table with a matching row, so the remaining tables are never queried.
bool referenced(db::Connection& c, const std::vector<std::string>& columns, const std::string& value,
                const std::string& owner, const std::optional<std::string>& empresa) {
  auto found = referringColumns(c, columns, owner, empresa.has_value());
  return std::any_of(found.begin(), found.end(), [&](const db::Row& r) {
    auto table = db::Identifier::checked(r.text("Tabla"));
    auto column = db::Identifier::checked(r.text("Columna"));
    auto query = c.query("SELECT 1 AS Hay FROM " + table.quoted() + " WHERE " + column.quoted() + " = :Valor" +
                         (empresa ? " AND Empresa = :Empresa" : "") + " LIMIT 1");
    query.bind("Valor", value);
    if (empresa) query.bind("Empresa", *empresa);
    return !query.all().empty();
  });
}

}  // namespace masterdata
