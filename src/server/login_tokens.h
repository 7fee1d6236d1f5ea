// server/login_tokens.h — the two kinds of login token kept in the global database: a
// remembered login (30 days) and a password reset (1 hour, single use). The browser or the
// e-mail holds the random token; the server keeps only its hash.
//
//   std::string token = server::rememberLogin(*global, userId);   // into the eClave cookie
//   if (auto user = server::rememberedUser(*global, cookie)) ...   // the manager.usuarios row
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/connection.h"
#include "db/row.h"

namespace server {

inline constexpr int kRememberDays = 30;

std::string rememberLogin(db::Connection& global, std::int64_t userId);
// The manager.usuarios row of a live remembered-login token.
std::optional<db::Row> rememberedUser(db::Connection& global, std::string_view token);
void forgetLogin(db::Connection& global, std::string_view token);

std::string startPasswordReset(db::Connection& global, std::int64_t userId);
// The manager.usuarios row of a live reset token, without spending it.
std::optional<db::Row> resetUser(db::Connection& global, std::string_view token);
// Spends the token: true when it was live and is now used up. Only one caller ever gets true.
bool spendPasswordReset(db::Connection& global, std::string_view token);

}  // namespace server
