/*
 * Checks how a company database's usuarios table and the shared manager.usuarios copy stay in
 * step. A user inserted, renamed or deleted in the company table is expected to be inserted,
 * renamed or deleted in the copy, and the copy's BaseDeDatos is expected to always be the
 * company's own name. An e-mail already held by another account is expected to be refused with
 * db::Error, and nothing is inserted in the second account. Older databases with 50-wide Ciudad
 * columns are expected to be widened by server::upgradeCompanyDatabase and server::ensureManager,
 * so that the longest city in the list fits.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/city_list.h"
#include "db/error.h"
#include "server/schema.h"
#include "support/test_database.h"

namespace {
// The Base value bound here is a chosen value that the copy is expected to ignore in favour of the
// real database name.
const char* kInsertUser =
    "INSERT INTO usuarios (NumeroIdentificacion, Nombre, CorreoElectronico, Clave, BaseDeDatos) "
    "VALUES (:Id, :Nombre, :Correo, :Clave, :Base)";

// Reads manager's copy through the company connection, so that connection must be able to read the
// manager schema; it returns an empty optional when no copy row has this e-mail.
std::optional<db::Row> loginCopy(db::Connection& c, const std::string& correo) {
  return c.query("SELECT * FROM manager.usuarios WHERE CorreoElectronico = :Correo")
      .bind("Correo", correo).optional();
}
}  // namespace

TEST(CompanySchema, TheLoginCopyFollowsTheCompanyUsers) {
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
  // Base is given a name other than this company's, to show it cannot redirect the copy.
  c.query(kInsertUser).bind("Id", "u1").bind("Nombre", "Ana").bind("Correo", company.name() + "@x.co")
      .bind("Clave", "hash").bind("Base", "otra_cuenta").execute();
  auto copy = loginCopy(c, company.name() + "@x.co");
  // This is an ASSERT and not an EXPECT, so the test stops here and the dereferences below never
  // touch an empty optional.
  ASSERT_TRUE(copy);
  // A forged database name cannot send the login to another account.
  EXPECT_EQ(copy->text("BaseDeDatos"), company.name());
  EXPECT_EQ(copy->text("Nombre"), "Ana");

  // Only the company table is changed; the check below expects the copy to pick up the new Nombre.
  c.query("UPDATE usuarios SET Nombre = 'Ana María' WHERE NumeroIdentificacion = 'u1'").execute();
  EXPECT_EQ(loginCopy(c, company.name() + "@x.co")->text("Nombre"), "Ana María");

  c.query("DELETE FROM usuarios WHERE NumeroIdentificacion = 'u1'").execute();
  // After the delete, the copy row is expected to be gone, so the lookup returns an empty
  // optional.
  EXPECT_FALSE(loginCopy(c, company.name() + "@x.co"));
}

TEST(CompanySchema, AnEmailOfAnotherAccountIsRefusedNotTakenOver) {
  // These are two separate company databases that share the one global manager.usuarios, which is
  // where the e-mail clash shows up.
  vq::test::CompanyDatabase first, second;
  std::string correo = first.name() + "@x.co";
  first.connection().query(kInsertUser).bind("Id", first.name()).bind("Nombre", "Ana")
      .bind("Correo", correo).bind("Clave", "h").bind("Base", "").execute();
  EXPECT_THROW(second.connection().query(kInsertUser).bind("Id", second.name()).bind("Nombre", "Eva")
                   .bind("Correo", correo).bind("Clave", "h").bind("Base", "").execute(),
               db::Error);
  EXPECT_EQ(loginCopy(first.connection(), correo)->text("BaseDeDatos"), first.name());
  // The refused insert is expected to leave no row in the second company's own table either, not
  // just in the copy.
  EXPECT_EQ(second.connection().query("SELECT COUNT(*) AS n FROM usuarios").one().integer("n"), 0);
}

// Databases made when the city columns were 50 wide are widened (company databases at login,
// the global one at start); the longest entry of the city list then fits and reaches the login copy.
TEST(CompanySchema, EveryCityOfTheListFitsWhereUsersAndCompaniesKeepIt) {
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
  // Narrows Ciudad in all three tables back to 50 characters to copy the shape of databases made
  // before the widening.
  for (const char* table : {"usuarios", "empresas", "sucursales"})
    c.runScript(std::string("ALTER TABLE ") + table + " MODIFY Ciudad VARCHAR(50) NOT NULL DEFAULT ''");
  server::upgradeCompanyDatabase(c);
  db::Connection global(vq::test::serverSettings());
  server::ensureManager(global);  // as every start of the server does
  const auto& cities = common::cityList();
  // max_element keeps the first of several equally long entries; dereferencing it assumes
  // cityList() is not empty.
  std::string longest = *std::max_element(cities.begin(), cities.end(),
                                          [](const auto& a, const auto& b) { return a.size() < b.size(); });
  // This guard makes the test meaningful: if no city were longer than 50 characters, the narrowed
  // columns would never be put to the test.
  ASSERT_GT(longest.size(), 50u);
  c.query(kInsertUser).bind("Id", company.name()).bind("Nombre", "Ana").bind("Correo", company.name() + "@x.co")
      .bind("Clave", "h").bind("Base", "").execute();
  // The UPDATE has no WHERE, so it writes every row of usuarios.
  c.query("UPDATE usuarios SET Ciudad = :Ciudad").bind("Ciudad", longest).execute();
  EXPECT_EQ(loginCopy(c, company.name() + "@x.co")->text("Ciudad"), longest);
  // Each insert here would fail if its Ciudad column were still 50 wide; the test passes as long
  // as neither one throws.
  c.query("INSERT INTO empresas (NumeroIdentificacion, RazonSocial, CorreoElectronico, Ciudad) "
          "VALUES (:Nit, 'Isleña', :Correo, :Ciudad)")
      .bind("Nit", company.name()).bind("Correo", company.name() + "@x.co").bind("Ciudad", longest).execute();
  c.query("INSERT INTO sucursales (Nombre, Empresa, Ciudad) VALUES ('Principal', 'Isleña', :Ciudad)")
      .bind("Ciudad", longest).execute();
}
