// server/schema.h — creates the global database and company databases from the project's scripts.
//
//   server::ensureManager(connection);                       // at start, when missing
//   server::createCompanyDatabase(connection, db::Identifier::checked(name));
//
// Both leave the connection's default database on the database they made.
#pragma once
#include <string_view>

#include "db/connection.h"
#include "db/identifier.h"

namespace server {

void ensureManager(db::Connection& connection);

// A company database is latin1 as the stored data expects; connections still speak utf8mb4.
// Throws db::Error when the database exists already.
void createCompanyDatabase(db::Connection& connection, const db::Identifier& name);

// Whether the connection's default database has the table.
bool tableExists(db::Connection& c, std::string_view table);

// Self-upgrade of a company database made before some columns existed: empresas.Iva,
// documentos_maestro.Letras (the amount in words) and usuarios.Activo as a small integer.
// Each column is looked at first and the table changed only when it must, so a login never
// rebuilds a table for nothing. Run at login, before any screen reads those tables.
void upgradeCompanyDatabase(db::Connection& company);

// At start: in every account database the global database names, the company and routine
// scripts run again when they changed since they last ran there (new tables, new routine
// bodies). A database that cannot be brought up
// to date is reported on stderr and left as it is; its users meet the error at login.
void upgradeAccountDatabases(db::Connection& connection);

}  // namespace server
