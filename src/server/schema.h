// server/schema.h — creates the global database and company databases from the project's scripts.
//
//   server::ensureManager(connection);                       // at start, when missing
//   server::createCompanyDatabase(connection, db::Identifier::checked(name));
//
// Both leave the connection's default database on the database they made.
#pragma once
#include "db/connection.h"
#include "db/identifier.h"

namespace server {

void ensureManager(db::Connection& connection);

// A company database is latin1 as the stored data expects; connections still speak utf8mb4.
// Throws db::Error when the database exists already.
void createCompanyDatabase(db::Connection& connection, const db::Identifier& name);

}  // namespace server
