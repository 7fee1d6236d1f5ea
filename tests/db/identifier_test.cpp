/*
 * Checks that Identifier::checked returns plain ASCII names wrapped in backticks, and refuses
 * empty names, names with quotes, spaces, dots, non-ASCII letters or an embedded NUL, and a
 * 65-character name, with a message saying what is allowed.
 */
#include <gtest/gtest.h>

#include "db/error.h"
#include "db/identifier.h"

TEST(Identifier, QuotesPlainNamesAndRefusesEverythingElse) {
  for (std::string_view ok : {"productos", "Bodega_Norte", "u900123_cxc", "900123456"})
    EXPECT_EQ(db::Identifier::checked(ok).quoted(), "`" + std::string(ok) + "`") << ok;
  using namespace std::literals;
  for (std::string_view bad : {""sv, "a`b"sv, "a b"sv, ".."sv, "x;DROP"sv, "a.b"sv, "año"sv, "a\0b"sv})
    EXPECT_THROW(db::Identifier::checked(bad), db::Error) << bad;
  // The name is refused for its length alone, since every character is plain.
  EXPECT_THROW(db::Identifier::checked(std::string(65, 'a')), db::Error);
}

TEST(Identifier, RefusalSaysWhatIsAllowed) {
  try {
    db::Identifier::checked("a`b");
    FAIL();
  } catch (const db::Error& e) {
    EXPECT_NE(std::string(e.what()).find("only letters, digits and _"), std::string::npos);
  }
}
