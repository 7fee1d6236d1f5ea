#include "server/schema.h"

#include <string>
#include <string_view>

#include "server/sql_scripts.h"

namespace server {

void ensureManager(db::Connection& connection) {
  connection.runScript("CREATE DATABASE IF NOT EXISTS `manager` CHARACTER SET utf8mb4");
  connection.use(db::Identifier::checked("manager"));
  connection.runScript(k_manager_sql);
}

void createCompanyDatabase(db::Connection& connection, const db::Identifier& name) {
  connection.runScript("CREATE DATABASE " + name.quoted() +
                       " CHARACTER SET latin1 COLLATE latin1_swedish_ci");
  connection.use(name);
  connection.runScript(k_company_sql);
  connection.runScript(k_triggers_sql);
  connection.runScript(k_routines_sql);
}

namespace {

// The column's data type ("smallint", "varchar", ...), or "" when the column does not exist.
std::string columnType(db::Connection& c, std::string_view table, std::string_view column) {
  auto row = c.query("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                     "AND TABLE_NAME = :Tabla AND COLUMN_NAME = :Columna")
                 .bind("Tabla", table)
                 .bind("Columna", column)
                 .optional();
  return row ? (*row)[0].text() : std::string();
}

}  // namespace

bool tableExists(db::Connection& c, std::string_view table) {
  return c.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                 "AND TABLE_NAME = :Tabla")
             .bind("Tabla", table)
             .one()[0]
             .integer() > 0;
}

void upgradeCompanyDatabase(db::Connection& company) {
  if (columnType(company, "empresas", "Iva").empty())
    company.runScript("ALTER TABLE empresas ADD COLUMN `Iva` VARCHAR(20) DEFAULT 'Incluido' "
                      "AFTER `ResolucionGranContribuyente`");
  if (tableExists(company, "documentos_maestro") && columnType(company, "documentos_maestro", "Letras").empty())
    company.runScript("ALTER TABLE documentos_maestro ADD COLUMN `Letras` VARCHAR(255) DEFAULT '' "
                      "AFTER `Total`");
  if (columnType(company, "usuarios", "Activo") != "smallint")
    company.runScript("ALTER TABLE usuarios MODIFY Activo SMALLINT NOT NULL DEFAULT 1");
}

}  // namespace server
