/*
 * Issues, looks up and deletes login tokens in two tables of the global database, and stores only
 * password::tokenHash of each token. issue and owner hold the SQL shared by both tables, and the
 * public functions fix the table and the lifetime. Lookups and spending accept a row only while
 * its Expira is later than NOW().
 */
#include "server/login_tokens.h"

#include "common/password.h"
#include "db/identifier.h"

namespace server {

namespace {

// Only these two tables hold tokens; the name never comes from outside.
std::string issue(db::Connection& global, std::string_view table, std::int64_t userId,
                  std::string_view lifetime) {
  // The plain token goes back to the caller and is never written, so any lookup must hash the
  // presented token the same way.
  std::string token = password::newToken();
  // lifetime is spliced into the SQL text rather than bound, so it must be an interval literal
  // such as 30 DAY. Both callers pass fixed text built here.
  global.query("INSERT INTO " + db::Identifier::checked(table).quoted() +
               " (Usuario, HashToken, Creada, Expira) VALUES (:Usuario, :Hash, NOW(), NOW() + INTERVAL " +
               std::string(lifetime) + ")")
      .bind("Usuario", userId)
      .bind("Hash", password::tokenHash(token))
      .execute();
  return token;
}

std::optional<db::Row> owner(db::Connection& global, std::string_view table, std::string_view token) {
  // An empty token returns nullopt without running a query.
  if (token.empty()) return std::nullopt;
  return global
      .query("SELECT u.* FROM " + db::Identifier::checked(table).quoted() +
             " t JOIN usuarios u ON u.Id = t.Usuario WHERE t.HashToken = :Hash AND t.Expira > NOW()")
      .bind("Hash", password::tokenHash(token))
      .optional();
}

}  // namespace

std::string rememberLogin(db::Connection& global, std::int64_t userId) {
  return issue(global, "sesiones_recordadas", userId, std::to_string(kRememberDays) + " DAY");
}

std::optional<db::Row> rememberedUser(db::Connection& global, std::string_view token) {
  return owner(global, "sesiones_recordadas", token);
}

void forgetLogin(db::Connection& global, std::string_view token) {
  if (token.empty()) return;
  // Deletes whether or not the token has expired. An unknown or already deleted token removes
  // nothing and is not reported.
  global.query("DELETE FROM sesiones_recordadas WHERE HashToken = :Hash")
      .bind("Hash", password::tokenHash(token))
      .execute();
}

std::string startPasswordReset(db::Connection& global, std::int64_t userId) {
  return issue(global, "restablecimientos_clave", userId, "1 HOUR");
}

std::optional<db::Row> resetUser(db::Connection& global, std::string_view token) {
  return owner(global, "restablecimientos_clave", token);
}

bool spendPasswordReset(db::Connection& global, std::string_view token) {
  if (token.empty()) return false;
  return global.query("DELETE FROM restablecimientos_clave WHERE HashToken = :Hash AND Expira > NOW()")
             .bind("Hash", password::tokenHash(token))
             .execute() == 1;
}

}  // namespace server
