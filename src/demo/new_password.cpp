#include "demo/new_password.h"

#include <sys/random.h>

#include <stdexcept>
#include <string_view>

namespace demo {

namespace {
constexpr std::string_view kAlphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t kLength = 14;
}  // namespace

std::string newPassword() {
  std::string out;
  while (out.size() < kLength) {
    unsigned char byte = 0;
    if (getrandom(&byte, 1, 0) != 1) throw std::runtime_error("the system's random source failed");
    // Bytes above the last whole multiple of the alphabet would favour its first letters.
    if (byte < 256 - 256 % kAlphabet.size()) out += kAlphabet[byte % kAlphabet.size()];
  }
  return out;
}

}  // namespace demo
