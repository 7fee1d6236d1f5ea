/*
 * Tests account sign-up. Two plain tests check server::companyDatabaseName,
 * server::validIdentification and server::firstCharacters. SignupTest drives the two registration
 * forms on a temporary start folder that holds one report template. Step one is expected to create
 * the company database, its company row, a Principal branch and a per-nit copy of the templates;
 * step two is expected to add the master user. The fixture records each database name that step
 * one may create, so its destructor can delete the manager rows for it, drop it and remove the
 * folder.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "common/password.h"
#include "common/session_context.h"
#include "common/sign_in_throttle.h"
#include "server/TRegistroPaso1Form.h"
#include "server/shell_fixture.h"
#include "server/signup.h"

using testing::ElementsAre;

// Each expected name is the same fixed prefix followed only by letters, digits and underscores
// taken from the input; quotes, semicolons and spaces are dropped.
TEST(Signup, DatabaseNamesKeepOnlyPlainLettersDigitsAndUnderscores) {
  const std::pair<const char*, const char*> cases[] = {
      {"Café & Té S.A.S.", "velquornet_CafeTeSAS"},
      {"ÁRBOLES Íntegros Ú-nico, #1", "velquornet_aRBOLESintegrosunico1"},
      {"Ñandú Ltda", "velquornet_anduLtda"},
      {"x`; DROP DATABASE manager; -- \"'", "velquornet_xDROPDATABASEmanager"},
      {"mi_empresa_2", "velquornet_mi_empresa_2"},
  };
  for (auto [name, expected] : cases) EXPECT_EQ(server::companyDatabaseName(name), expected) << name;
  // A 100-character name is cut so the whole result, prefix included, is 64 characters long.
  EXPECT_EQ(server::companyDatabaseName(std::string(100, 'a')).size(), 64u);
}

TEST(Signup, IdentificationNumbersAreDigitsWithAnOptionalCheckDigit) {
  for (const char* ok : {"900123456", "900123456-7", "1"}) EXPECT_TRUE(server::validIdentification(ok)) << ok;
  // The refused inputs are: empty, path pieces, a slash, a two-digit check part, a leading hyphen,
  // a space, a letter, and a 19-digit number.
  for (const char* bad : {"", "..", "../x", "900/1", "900-12", "-1", "9 0", "90a", "1234567890123456789"})
    EXPECT_FALSE(server::validIdentification(bad)) << bad;
  // Counts characters and not bytes: the accented letter stays whole within the three.
  EXPECT_EQ(server::firstCharacters("Cédula de ciudadanía", 3), "Céd");
}

class SignupTest : public ShellTest {
 protected:
  SignupTest() {
    // The folder is named after the company, so parallel tests do not share it.
    folder = std::filesystem::path(testing::TempDir()) / ("signup-" + company.name());
    std::filesystem::create_directories(folder / "Reports" / "Originales" / "Formatos");
    std::ofstream(folder / "Reports" / "Originales" / "Formatos" / "Factura de Venta.fr3") << "<TfrxReport/>";
    // Registration reads its templates from this folder and writes the per-nit copy into it.
    site->startFolder = folder;
  }
  ~SignupTest() override {
    // Cleans up manager's rows and the database for every name step one was given, including names
    // whose step failed.
    for (const std::string& base : created) {
      db().query("DELETE FROM manager.usuarios WHERE BaseDeDatos = :B").bind("B", base).execute();
      db().query("DELETE FROM manager.carpetas_plantillas WHERE BaseDeDatos = :B").bind("B", base).execute();
      db().runScript("DROP DATABASE IF EXISTS `" + base + "`");
    }
    std::filesystem::remove_all(folder);
  }
  // The company's business name is unique per test, through company.name().
  std::string razon() const { return "Tienda " + company.name(); }
  std::string base() const { return server::companyDatabaseName(razon()); }

  ui::test::FormDriver paso1(ui::test::TestSession& s, const std::string& razonSocial, const std::string& nit) {
    s.form("TLoginFrame").click("kRegistro");
    auto f = s.form("TRegistroPaso1Form");
    f.pick("cTipoIdentificacion", "Cédula de ciudadanía");
    f.type("eNumeroIdentificacion", nit);
    f.type("eNombreRazonSocial", razonSocial);
    f.type("eNombreLegal", razonSocial + " S.A.S.");
    f.type("mDireccion", "Calle 5 # 3-20");
    f.type("eBarrio", "La Candelaria");
    f.pick("cCiudad", "ABEJORRAL - Antioquia");
    f.type("eTelefonoFijo", "6043334455");
    f.type("eTelefonoMovil", "3004445566");
    f.type("eCorreoElectronico", "contacto@" + company.name() + ".co");
    f.type("eContacto", "Marta Ríos");
    // The name is recorded before the click, so the destructor drops the database even if the test
    // fails right after step one.
    created.push_back(server::companyDatabaseName(razonSocial));
    f.click("bSiguiente");
    return f;
  }
  // confirma defaults to the same value as eClave, so a mismatch must be asked for.
  void paso2(ui::test::FormDriver& f, const std::string& email, const std::string& confirma = "Maestra-1") {
    f.pick("cCargo", "Gerente");
    f.type("eNumeroIdentificacion", id("m"));
    f.type("eNombre", "Marta Ríos");
    f.type("mDireccion", "Calle 5 # 3-20");
    f.type("eBarrio", "La Candelaria");
    f.pick("cCiudad", "ZONA BANANERA - Magdalena");
    f.type("eTelefonoFijo", "6043334455");
    f.type("eTelefonoMovil", "3004445566");
    f.type("eCorreoElectronico", email);
    f.type("eClave", "Maestra-1");
    f.type("eConfirmaClave", confirma);
    f.click("bSiguiente");
  }
  // Returns 1 if a schema with this exact name exists and 0 otherwise.
  std::int64_t schemas(const std::string& name) {
    return count("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" + name + "'");
  }

  std::filesystem::path folder;
  std::vector<std::string> created;
};

TEST_F(SignupTest, ANewAccountCanLogInAtOnceWithEveryPermission) {
  auto& s = open();
  auto uno = paso1(s, razon(), "900555111-2");
  EXPECT_TRUE(s.messages().empty());
  ASSERT_EQ(schemas(base()), 1);
  db::Lease nueva = site->pool->borrow(base());
  auto empresa = nueva->query("SELECT * FROM empresas").one();
  // "Céd" is the first three characters of the identification type picked in step one.
  EXPECT_EQ(empresa.text("TipoIdentificacion"), "Céd");
  EXPECT_EQ(empresa.text("RazonSocial"), razon());
  EXPECT_EQ(nueva->query("SELECT Empresa FROM sucursales WHERE Nombre = 'Principal'").one().text("Empresa"), razon());
  // The templates are copied under Reports/ into a folder named after the nit, keeping the
  // Formatos subfolder.
  EXPECT_TRUE(std::filesystem::exists(folder / "Reports" / "900555111-2" / "Formatos" / "Factura de Venta.fr3"));

  auto dos = s.form("TRegistroPaso2Form");
  paso2(dos, correo("m"));
  EXPECT_THAT(s.messages(), ElementsAre("EXITO: Su cuenta fue creada. Ingrese con su correo electrónico y su contraseña."));
  EXPECT_FALSE(dos.visible());
  EXPECT_FALSE(uno.visible());
  auto maestro = nueva->query("SELECT * FROM permisos").one();
  EXPECT_EQ(maestro.text("Perfil"), "Maestro");
  // The master profile is expected to have all 100 permission flags set to '1'.
  EXPECT_EQ(maestro.text("Permisos"), std::string(100, '1'));

  auto& m = login(correo("m"), "Maestra-1");
  ASSERT_TRUE(m.session().loggedIn());
  // The new master is expected to land in the new company and its Principal branch.
  EXPECT_EQ(common::context(m.session()).empresa(), razon());
  EXPECT_EQ(common::context(m.session()).sucursal(), "Principal");
  EXPECT_TRUE(m.form("TMainMenuForm").visible("kContabilidad"));
}

TEST_F(SignupTest, HostileNamesAndNumbersCreateNothingHarmful) {
  auto& s = open();
  paso1(s, "T`;DROP DATABASE manager;-- " + company.name(), "900555111");
  EXPECT_TRUE(s.messages().empty());
  // The manager schema survives the hostile name, and a database under the filtered name is made.
  EXPECT_EQ(schemas("manager"), 1);
  EXPECT_EQ(schemas(server::companyDatabaseName("T`;DROP DATABASE manager;-- " + company.name())), 1);

  // The same name again, or a number that walks out of Reports/, is refused before anything.
  auto& again = open();
  // The nit differs from the first visit, so only the repeated name can be the reason for the
  // refusal.
  paso1(again, "T`;DROP DATABASE manager;-- " + company.name(), "900555112");
  EXPECT_THAT(again.messages(),
              ElementsAre("ERROR: Ya existe una cuenta con este nombre de empresa. Verifique e intente de nuevo."));
  auto& path = open();
  paso1(path, razon(), "../../etc");
  EXPECT_THAT(path.messages(), ElementsAre("ERROR: El número de identificación solo admite dígitos y, tras un guion, "
                                           "el dígito de verificación."));
  // The traversal number was refused before base() was ever created.
  EXPECT_EQ(schemas(base()), 0);

  // A value longer than its column is the visitor's to correct, and leaves no database behind.
  auto& largo = open();
  // Forty extra characters push RazonSocial past its column; the test expects no database and no
  // Reports folder for the nit.
  paso1(largo, razon() + std::string(40, 'x'), "900555114");
  EXPECT_THAT(largo.messages(), ElementsAre("ERROR: El dato de RazonSocial es demasiado largo."));
  EXPECT_EQ(schemas(server::companyDatabaseName(razon() + std::string(40, 'x'))), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "Reports" / "900555114"));
}

TEST_F(SignupTest, TheMasterUserMustBeNewConfirmedAndOfEightCharacters) {
  addUser({.numero = id("1"), .correo = correo("1")});
  auto& s = open();
  paso1(s, razon(), "900555113");
  auto dos = s.form("TRegistroPaso2Form");
  paso2(dos, correo("m"), "Otra-1");
  // The mismatch is expected to produce this message twice.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La contraseña y la confirmación no coinciden.",
                                        "ERROR: La contraseña y la confirmación no coinciden."));
  s.clearMessages();
  dos.type("eConfirmaClave", "Maestra-1");
  dos.type("eCorreoElectronico", correo("1"));
  // Leaving the field triggers the e-mail check; leaving the number field then triggers the number
  // check.
  dos.leave("eCorreoElectronico");
  dos.type("eNumeroIdentificacion", id("libre"));
  dos.leave("eNumeroIdentificacion");
  dos.click("bSiguiente");
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: Ya existe un usuario registrado con este correo electronico. Verifique e intente de "
                          "nuevo, o bién ingrese con sus datos de acceso.",
                          "ERROR: Ya existe un usuario registrado con este número de identificación y/o correo "
                          "electrónico. Verifique e intente de nuevo, o bién ingrese con sus datos de acceso."));

  s.clearMessages();
  dos.type("eCorreoElectronico", correo("m"));
  dos.type("eClave", "Corta-1");
  dos.type("eConfirmaClave", "Corta-1");
  dos.click("bSiguiente");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La contraseña debe tener al menos 8 caracteres."));
  // After all three refusals, the new company database still has no users.
  EXPECT_EQ(site->pool->borrow(base())->query("SELECT COUNT(*) FROM usuarios").one()[0].integer(), 0);
}

// Every try creates a database, so an address gets a few per hour, refused or not.
TEST_F(SignupTest, SignUpsAreLimitedPerAddress) {
  common::SignInLimits limits;
  limits.signUpsPerHour = 1;
  site->signIn = std::make_shared<common::SignInThrottle>(limits);
  auto visit = [&](const std::string& nit) {
    auto& s = open();
    s.dispatch().setClientAddress("10.0.0.7");
    // Every visit uses the same address and the same razon(), so only the per-address limit tells
    // the visits apart.
    paso1(s, razon(), nit);
    return s.messages();
  };
  // The first visit is refused for its number, yet it still uses up the one sign-up allowed per
  // hour.
  EXPECT_THAT(visit("../x"), ElementsAre(testing::StartsWith("ERROR: El número de identificación solo admite dígitos")));
  EXPECT_THAT(visit("900123456"), ElementsAre("ERROR: Se alcanzó el límite de 1 solicitudes por hora desde esta "
                                              "dirección. Intente de nuevo en 60 minutos."));
  EXPECT_EQ(schemas(base()), 0);
}

TEST_F(SignupTest, ACompanyCannotBeNamedWithABindingWord) {
  auto& s = open();
  paso1(s, "Todos", "900123456");
  EXPECT_THAT(s.messages(), ElementsAre(testing::StartsWith("ERROR: El nombre \"Todos\" está reservado")));
  EXPECT_EQ(schemas(server::companyDatabaseName("Todos")), 0);
}
