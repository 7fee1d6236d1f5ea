/*
 * Unit tests for the permission strings, password hashing and tokens, and the city list.
 * Permission positions are 1-based indexes into a string of flags, and only a '1' grants. Profiles
 * give 100-flag strings, while the editor's selection string is padded with blanks to 250
 * characters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/city_list.h"
#include "common/password.h"
#include "common/permissions.h"

TEST(Permissions, OnlyAOneAtThePositionGrants) {
  struct Case {
    std::string_view permisos;
    int position;
    bool granted;
  };
  // Position 0, a position past the end, a blank and any character other than '1' all deny, and an
  // empty string denies everything.
  const Case cases[] = {{"1", 1, true},     {"0", 1, false}, {"01", 2, true},  {"1", 2, false},
                        {"", 1, false},     {"11 ", 3, false}, {"1", 0, false}, {"1x", 2, false}};
  for (const Case& c : cases)
    EXPECT_EQ(perm::allowed(c.permisos, c.position), c.granted) << c.permisos << " @" << c.position;
  // kLabels is 0-based, so a permission's label sits at its number minus one.
  EXPECT_EQ(perm::kLabels[perm::EliminarUsuarios - 1], "Eliminar usuarios");
  EXPECT_EQ(perm::kLabels[perm::VerPerdidasGanancias - 1], "Ver informe de pérdidas y ganancias P&G");
  EXPECT_EQ(perm::VerCrearFacturasVenta, 58);
}

TEST(Permissions, ProfilesWriteOneHundredFlags) {
  auto gerente = *perm::profileString("Gerente");
  ASSERT_EQ(gerente.size(), 100u);
  EXPECT_FALSE(perm::allowed(gerente, perm::EditarEmpresas));
  EXPECT_FALSE(perm::allowed(gerente, perm::EliminarEmpresas));
  // Gerente grants everything checked here except the two company-editing entries, including the
  // first and last positions.
  for (int k : {1, 4, 58, 78, 100}) EXPECT_TRUE(perm::allowed(gerente, k)) << k;
  EXPECT_EQ(*perm::profileString("Maestro"), std::string(100, '1'));
  // This profile's first grant is at index 51, which is position 52.
  EXPECT_EQ(perm::profileString("Asesor comercial")->find('1'), 51u);
  auto cajero = *perm::profileString("Cajero");
  EXPECT_EQ(std::count(cajero.begin(), cajero.end(), '1'), 7);
  // An unknown profile name gives an empty optional.
  EXPECT_FALSE(perm::profileString("Nadie"));
  EXPECT_EQ(perm::kProfiles.size(), 15u);
}

TEST(Permissions, TheEditorsSelectionIsPaddedWithBlanks) {
  // One flag per list entry, with entries 0 and 77 selected.
  std::array<bool, perm::kCount> selected{};
  selected[0] = selected[77] = true;
  auto text = perm::selectionString(selected);
  EXPECT_EQ(text.size(), 250u);
  EXPECT_EQ(text.substr(0, 3), "100");
  EXPECT_EQ(text[77], '1');
  // 78 flag characters plus 172 blanks make the 250.
  EXPECT_EQ(text.substr(78), std::string(172, ' '));
}

TEST(Password, HashesAreArgon2idAndVerifyExactly) {
  auto stored = password::hash("Clave123");
  // The stored form is an Argon2id string that does not contain the password.
  EXPECT_TRUE(stored.starts_with("$argon2id$"));
  EXPECT_EQ(stored.find("Clave123"), std::string::npos);
  EXPECT_TRUE(password::verify(stored, "Clave123"));
  EXPECT_FALSE(password::verify(stored, "clave123"));  // case matters
  EXPECT_FALSE(password::verify("Clave123", "Clave123"));  // a clear text is never accepted
  // Two hashes of one password differ because each carries its own salt.
  EXPECT_NE(password::hash("Clave123"), stored);  // salted
}

TEST(Password, TokensAreRandomAndStoredOnlyAsHashes) {
  // Tokens are 64 characters long, and two calls give different tokens.
  auto a = password::newToken(), b = password::newToken();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
  // tokenHash gives the same result for the same token, so a presented token can be compared with
  // its stored hash. The hash is also 64 characters and never equals the token itself.
  EXPECT_EQ(password::tokenHash(a).size(), 64u);
  EXPECT_EQ(password::tokenHash(a), password::tokenHash(a));
  EXPECT_NE(password::tokenHash(a), a);
}

TEST(CityList, ReadsAsTheCityBoxesShowIt) {
  // Entries read as a name, " - " and a department, and the list is kept sorted.
  const auto& cities = common::cityList();
  ASSERT_GT(cities.size(), 1100u);
  EXPECT_EQ(cities.front(), "ABEJORRAL - Antioquia");
  EXPECT_EQ(cities.back(), "ZONA BANANERA - Magdalena");
  EXPECT_TRUE(std::is_sorted(cities.begin(), cities.end()));
  // Each expected entry is compared character for character with the list as it is stored.
  for (std::string_view expected :
       {"ITAG?I - Antioquia", "PASTO - Narino", "SAN JOSE DE CUCUTA - Norte de Santander",
        "SAN ANDRES - Archipielago de San Andres, Providencia y Santa Ca", "CALI - Valle del Cauca",
        "RIOHACHA - La Guajira"})
    EXPECT_NE(std::find(cities.begin(), cities.end(), expected), cities.end()) << expected;
  auto bogota = std::find_if(cities.begin(), cities.end(), [](auto& c) { return c.starts_with("BOGOTA"); });
  ASSERT_NE(bogota, cities.end());
  EXPECT_TRUE(bogota->ends_with(" - Bogota D. C.")) << *bogota;
}
