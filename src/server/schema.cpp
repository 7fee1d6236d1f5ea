/*
 * Creates the global manager database and the per-account company databases from the SQL scripts
 * compiled into the program, and keeps them up to date. A company database gets the company,
 * routine and trigger scripts, followed by a fingerprint of those scripts in version_esquema. At
 * start, upgradeAccountDatabases compares that fingerprint in each account database and reruns the
 * scripts only where it differs. The column and table probes read information_schema for the
 * connection's current default database, so callers switch with use() before probing.
 */
#include "server/schema.h"

#include <algorithm>
#include <iostream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sodium.h>

#include "db/error.h"
#include "server/sql_scripts.h"

namespace server {

namespace {

// The column's data type ("smallint", "varchar", ...), or "" when the column does not exist.
std::string columnType(db::Connection& c, std::string_view table, std::string_view column) {
  auto row = c.query("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                     "AND TABLE_NAME = :Tabla AND COLUMN_NAME = :Columna")
                 .bind("Tabla", table)
                 .bind("Columna", column)
                 .optional();
  // An empty string means "no such column", and a missing table gives the same result, so callers
  // test .empty().
  return row ? (*row)[0].text() : std::string();
}

// City columns of databases made before they held a whole entry of the city list.
void widenCities(db::Connection& c, std::initializer_list<std::string_view> tables) {
  auto widths = c.query("SELECT TABLE_NAME, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                        "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'Ciudad'")
                    .all();
  for (const db::Row& row : widths) {
    std::string table = row[0].text();
    // Only the listed tables change, and only when the width is below 80. A Ciudad column of
    // VARCHAR(40) in sucursales is widened, while one already at 80 is left alone, so repeated
    // starts change nothing.
    if (std::find(tables.begin(), tables.end(), table) == tables.end() || std::stoll(row[1].text()) >= 80) continue;
    c.runScript("ALTER TABLE " + db::Identifier::checked(table).quoted() +
                " MODIFY Ciudad VARCHAR(80) NOT NULL DEFAULT ''");
  }
}

// What the company, routine and trigger scripts are now, so that a start runs them again in
// an account database only when they changed since they last ran there.
std::string scriptsFingerprint() {
  // The fingerprint is computed once per process and kept in a static. The scripts are compiled
  // in, so the value cannot change while the program runs.
  static const std::string fingerprint = [] {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 16);
    // The manager script is not part of the hash, so editing it alone never makes account
    // databases rerun their scripts.
    for (std::string_view script : {k_company_sql, k_routines_sql, k_triggers_sql})
      crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(script.data()), script.size());
    unsigned char hash[16];
    crypto_generichash_final(&state, hash, sizeof hash);
    // Sixteen bytes give 32 hex digits, plus the terminating NUL that sodium_bin2hex writes.
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return std::string(hex);
  }();
  return fingerprint;
}

void runCompanyScripts(db::Connection& c) {
  c.runScript(k_company_sql);
  c.runScript(k_routines_sql);
  c.runScript(k_triggers_sql);
  c.runScript("CALL prepara_totales_documentos()");
  // The fingerprint is written last. If any script throws, the old value stays and the next start
  // tries again.
  c.query("REPLACE INTO version_esquema (Parte, Huella) VALUES ('esquema', :Huella)")
      .bind("Huella", scriptsFingerprint())
      .execute();
}

bool scriptsCurrent(db::Connection& c) {
  // A database without version_esquema counts as out of date, so its scripts run.
  if (!tableExists(c, "version_esquema")) return false;
  auto row = c.query("SELECT Huella FROM version_esquema WHERE Parte = 'esquema'").optional();
  return row && row->text("Huella") == scriptsFingerprint();
}

}  // namespace

void ensureManager(db::Connection& connection) {
  connection.runScript("CREATE DATABASE IF NOT EXISTS `manager` CHARACTER SET utf8mb4");
  connection.use(db::Identifier::checked("manager"));
  connection.runScript(k_manager_sql);
  widenCities(connection, {"usuarios"});
}

void createCompanyDatabase(db::Connection& connection, const db::Identifier& name) {
  // There is no IF NOT EXISTS, so an existing database makes this throw. createAccount relies on
  // that to catch a name taken after its own check.
  connection.runScript("CREATE DATABASE " + name.quoted() +
                       " CHARACTER SET latin1 COLLATE latin1_swedish_ci");
  connection.use(name);
  runCompanyScripts(connection);
}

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
  // documentos_maestro is probed for existence first, because a missing table also reads as a
  // missing column and the ALTER would then fail.
  if (tableExists(company, "documentos_maestro") && columnType(company, "documentos_maestro", "Letras").empty())
    company.runScript("ALTER TABLE documentos_maestro ADD COLUMN `Letras` VARCHAR(255) DEFAULT '' "
                      "AFTER `Total`");
  if (columnType(company, "usuarios", "Activo") != "smallint")
    company.runScript("ALTER TABLE usuarios MODIFY Activo SMALLINT NOT NULL DEFAULT 1");
  widenCities(company, {"usuarios", "empresas", "sucursales"});
}

void upgradeAccountDatabases(db::Connection& connection) {
  // Joining SCHEMATA skips names whose database no longer exists. DISTINCT visits a database
  // shared by several users only once.
  auto names = connection.query("SELECT DISTINCT u.BaseDeDatos FROM manager.usuarios u JOIN information_schema.SCHEMATA s "
                                "ON s.SCHEMA_NAME = u.BaseDeDatos")
                   .all();
  for (const db::Row& row : names) {
    std::string name = row[0].text();
    // Only db::Error is caught, and it is caught per database, so one failing database does not
    // stop the others.
    try {
      connection.use(db::Identifier::checked(name));
      if (!scriptsCurrent(connection)) runCompanyScripts(connection);
    } catch (const db::Error& e) {
      std::cerr << "velquor: the database " << name << " could not be brought up to date: " << e.what() << '\n';
    }
  }
}

}  // namespace server
