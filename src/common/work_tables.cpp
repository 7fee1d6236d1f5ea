/*
 * Names a session's work tables with a prefix built from the user and the register key, and drops
 * every table that has that prefix.
 */
#include "common/work_tables.h"

#include <cctype>
#include <string>

#include "db/error.h"

namespace common {

namespace {

// Identification numbers may carry a hyphen or a dot; the name keeps only what an
// identifier allows.
std::string prefix(const SessionContext& ctx) {
  if (ctx.registro == 0) throw db::Error("Las tablas de trabajo necesitan una sesión iniciada.");
  std::string user = ctx.usuario("NumeroIdentificacion");
  // "800.123-4" with registro 42 gives the prefix "800_123_4_s42_".
  for (char& ch : user)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return user + "_s" + std::to_string(ctx.registro) + "_";
}

}  // namespace

db::Identifier workTable(const SessionContext& ctx, std::string_view role) {
  return db::Identifier::checked(prefix(ctx) + std::string(role));
}

void dropWorkTables(const SessionContext& ctx) {
  // Before login this returns quietly, where prefix() would throw.
  if (ctx.registro == 0) return;
  std::string start = prefix(ctx);
  db::Lease c = ctx.company();
  // LEFT compares the prefix literally, where LIKE would take its "_" as a wildcard. The trailing
  // "_" keeps session 4 from matching the tables of session 42.
  auto rows = c->query("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                       "AND LEFT(TABLE_NAME, CHAR_LENGTH(:Prefijo)) = :Prefijo")
                  .bind("Prefijo", start)
                  .all();
  // Each name is checked as an identifier again before it is quoted into the DROP.
  for (const db::Row& row : rows)
    c->query("DROP TABLE IF EXISTS " + db::Identifier::checked(row.text("TABLE_NAME")).quoted()).execute();
}

}  // namespace common
