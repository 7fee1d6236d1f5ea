// common/password.h — stored passwords are argon2id hashes; a remembered login is a random token.
//
//   std::string stored = password::hash(typed);     // "$argon2id$v=19$m=...": store this
//   if (password::verify(stored, typed)) ...
//
// Hashing is the slow step of a login, so only a few run at once in the whole process (see
// setHashLimits); a caller that finds no free slot in time gets password::Busy, never a
// worker blocked for long.
#pragma once
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace password {

// New passwords need at least this many characters.
inline constexpr std::size_t kMinimumLength = 8;
// The refusal text for a new password, without "ERROR: ", or nullopt when it is acceptable.
std::optional<std::string> newPasswordRefusal(std::string_view password);

struct HashLimits {
  int slots = 2;                          // hashes running at once
  std::chrono::milliseconds wait{3000};   // longest wait for a free slot
};
void setHashLimits(HashLimits limits);

// No slot came free in time. The text is for the user as it is.
class Busy : public std::runtime_error {
 public:
  Busy();
};

// One of the slots, held for its lifetime. Throws Busy.
class HashSlot {
 public:
  HashSlot();
  ~HashSlot();
  HashSlot(const HashSlot&) = delete;
  HashSlot& operator=(const HashSlot&) = delete;
};

std::string hash(std::string_view password);  // throws Busy, or std::runtime_error when out of memory
bool verify(std::string_view stored, std::string_view password);  // false for a non-hash; throws Busy

// A random token for a browser to keep (hex of 32 random bytes), and the hash to store of it.
std::string newToken();
std::string tokenHash(std::string_view token);  // hex SHA-256

}  // namespace password
