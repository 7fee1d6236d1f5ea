#include <gtest/gtest.h>

#include "db/error.h"
#include "support/test_database.h"

namespace {
const char* kInsertUser =
    "INSERT INTO usuarios (NumeroIdentificacion, Nombre, CorreoElectronico, Clave, BaseDeDatos) "
    "VALUES (:Id, :Nombre, :Correo, :Clave, :Base)";

std::optional<db::Row> loginCopy(db::Connection& c, const std::string& correo) {
  return c.query("SELECT * FROM manager.usuarios WHERE CorreoElectronico = :Correo")
      .bind("Correo", correo).optional();
}
}  // namespace

TEST(CompanySchema, TheLoginCopyFollowsTheCompanyUsers) {
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
  c.query(kInsertUser).bind("Id", "u1").bind("Nombre", "Ana").bind("Correo", company.name() + "@x.co")
      .bind("Clave", "hash").bind("Base", "otra_cuenta").execute();
  auto copy = loginCopy(c, company.name() + "@x.co");
  ASSERT_TRUE(copy);
  // A forged database name cannot send the login to another account.
  EXPECT_EQ(copy->text("BaseDeDatos"), company.name());
  EXPECT_EQ(copy->text("Nombre"), "Ana");

  c.query("UPDATE usuarios SET Nombre = 'Ana María' WHERE NumeroIdentificacion = 'u1'").execute();
  EXPECT_EQ(loginCopy(c, company.name() + "@x.co")->text("Nombre"), "Ana María");

  c.query("DELETE FROM usuarios WHERE NumeroIdentificacion = 'u1'").execute();
  EXPECT_FALSE(loginCopy(c, company.name() + "@x.co"));
}

TEST(CompanySchema, AnEmailOfAnotherAccountIsRefusedNotTakenOver) {
  vq::test::CompanyDatabase first, second;
  std::string correo = first.name() + "@x.co";
  first.connection().query(kInsertUser).bind("Id", first.name()).bind("Nombre", "Ana")
      .bind("Correo", correo).bind("Clave", "h").bind("Base", "").execute();
  EXPECT_THROW(second.connection().query(kInsertUser).bind("Id", second.name()).bind("Nombre", "Eva")
                   .bind("Correo", correo).bind("Clave", "h").bind("Base", "").execute(),
               db::Error);
  EXPECT_EQ(loginCopy(first.connection(), correo)->text("BaseDeDatos"), first.name());
  EXPECT_EQ(second.connection().query("SELECT COUNT(*) AS n FROM usuarios").one().integer("n"), 0);
}
