/*
 * Wraps libsodium for argon2id password hashing and verification, for random login tokens and for
 * their SHA-256 hashes. hash and verify each hold a HashSlot for their duration. The slots are a
 * process-wide counter under one mutex, capped by setHashLimits, and a caller that finds none
 * within the configured wait gets Busy. hash, verify, newToken and tokenHash first run ready(),
 * which initializes libsodium.
 */
#include "common/password.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace password {

namespace {
void ready() {
  // sodium_init returns a negative value only on failure. Calling it again after it has succeeded
  // is harmless.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::string hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex writes a terminator, so one extra byte is allocated and then popped. For
  // example, 32 bytes give 64 hex characters.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.pop_back();
  return out;
}
struct Slots {
  std::mutex mutex;
  std::condition_variable freed;
  HashLimits limits;
  // Counts the slots currently held by live HashSlot objects.
  int inUse = 0;
};

Slots& slots() {
  static Slots instance;
  return instance;
}

std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). For example,
  // "contraseña" counts 10 characters though it takes 11 bytes.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}
}  // namespace

std::optional<std::string> newPasswordRefusal(std::string_view password) {
  if (characters(password) >= kMinimumLength) return std::nullopt;
  return "La contraseña debe tener al menos " + std::to_string(kMinimumLength) + " caracteres.";
}

void setHashLimits(HashLimits limits) {
  Slots& s = slots();
  std::lock_guard lock(s.mutex);
  s.limits = limits;
  // At least one slot is kept, so a zero or negative setting cannot block every hash. notify_all
  // lets waiters recheck against the new cap.
  s.limits.slots = std::max(1, limits.slots);
  s.freed.notify_all();
}

Busy::Busy()
    : std::runtime_error("El servidor está ocupado validando otras contraseñas. Intente de nuevo en unos segundos.") {}

HashSlot::HashSlot() {
  Slots& s = slots();
  std::unique_lock lock(s.mutex);
  // With a predicate, wait_for returns false only when the wait elapses while every slot is still
  // taken.
  if (!s.freed.wait_for(lock, s.limits.wait, [&] { return s.inUse < s.limits.slots; })) throw Busy();
  ++s.inUse;
}

HashSlot::~HashSlot() {
  Slots& s = slots();
  {
    std::lock_guard lock(s.mutex);
    --s.inUse;
  }
  // Notifies after unlocking, so the woken waiter can take the mutex at once.
  s.freed.notify_one();
}

std::string hash(std::string_view password) {
  ready();
  HashSlot slot;
  char out[crypto_pwhash_STRBYTES];
  // Uses libsodium's interactive time and memory limits. Any nonzero result is reported as a lack
  // of memory.
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("Not enough memory to hash a password");
  return out;
}

bool verify(std::string_view stored, std::string_view password) {
  ready();
  // A string this long cannot be a libsodium hash string, and the prefix rejects other formats
  // before a slot is taken. The copy supplies the terminator that the C call needs.
  if (stored.size() >= crypto_pwhash_STRBYTES || !stored.starts_with("$argon2id$")) return false;
  std::string terminated(stored);
  HashSlot slot;
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::string newToken() {
  ready();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return hex(bytes, sizeof bytes);
}

std::string tokenHash(std::string_view token) {
  ready();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return hex(digest, sizeof digest);
}

}  // namespace password
