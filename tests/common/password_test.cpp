#include "common/password.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(NewPassword, NeedsEightCharactersCountedAsLettersNotBytes) {
  for (const char* bad : {"", "1234567", "ñandú12"}) EXPECT_TRUE(password::newPasswordRefusal(bad)) << bad;
  for (const char* ok : {"12345678", "ñandú123", "una clave larga"}) EXPECT_FALSE(password::newPasswordRefusal(ok)) << ok;
  EXPECT_EQ(*password::newPasswordRefusal("corta"), "La contraseña debe tener al menos 8 caracteres.");
}

// A burst of logins waits a bounded time for a slot, then is told the server is busy.
TEST(HashSlots, NoFreeSlotInTimeIsBusyAndAFreedSlotIsUsedAgain) {
  password::setHashLimits({1, 20ms});
  std::string stored;
  {
    password::HashSlot held;
    EXPECT_THROW(password::hash("Clave-123"), password::Busy);
    EXPECT_THROW(password::verify("$argon2id$x", "Clave-123"), password::Busy);
  }
  stored = password::hash("Clave-123");
  EXPECT_TRUE(password::verify(stored, "Clave-123"));
  password::setHashLimits({});
}

}  // namespace
