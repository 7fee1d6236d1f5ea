// common/password.h — stored passwords are argon2id hashes; a remembered login is a random token.
//
//   std::string stored = password::hash(typed);     // "$argon2id$v=19$m=...": store this
//   if (password::verify(stored, typed)) ...
#pragma once
#include <string>
#include <string_view>

namespace password {

std::string hash(std::string_view password);  // throws std::runtime_error when out of memory
bool verify(std::string_view stored, std::string_view password);  // false for a non-hash

// A random token for a browser to keep (hex of 32 random bytes), and the hash to store of it.
std::string newToken();
std::string tokenHash(std::string_view token);  // hex SHA-256

}  // namespace password
