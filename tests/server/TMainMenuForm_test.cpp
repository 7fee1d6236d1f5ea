/*
 * Tests what follows a login in the main menu. That covers choosing a company and branch, checking
 * the remembered vIdEmpresa, vIdSucursal and vBodega cookies, and users bound to one company. It
 * also covers logout, the idle timeout, closing the page, and bringing account schemas up to date.
 * The shown helper checks whether a form exists and is visible. The sessionRow helper reads one
 * column from the single seguridad_registro row these tests create.
 */
#include <gmock/gmock.h>

#include "common/session_context.h"
#include "server/TSeleccionEmpresaForm.h"
#include "server/schema.h"
#include "server/shell_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

class TMainMenuFormTest : public ShellTest {
 protected:
  bool shown(ui::test::TestSession& s, const char* form) {
    auto* f = s.session().findForm(form);
    return f && f->visible();
  }
  std::string sessionRow(const char* column) {
    return db().query("SELECT * FROM seguridad_registro").one().text(column);
  }
};

TEST_F(TMainMenuFormTest, TheCompanySelectorOpensOnlyWhenThereIsAChoice) {
  addUser({.numero = id("1"), .correo = correo("1")});
  // With only one company there is nothing to choose, so the selector stays closed.
  EXPECT_FALSE(shown(login(correo("1"), "Clave-1"), "TSeleccionEmpresaForm"));

  addCompany("Distribuciones Norte", "8001");
  addBranch("Distribuciones Norte", "Centro");
  auto& s = login(correo("1"), "Clave-1");
  EXPECT_TRUE(shown(s, "TSeleccionEmpresaForm"));
  EXPECT_FALSE(shown(s, "TSeleccionSucursalForm"));

  // Choosing continues with the branch, and each choice leaves its audit row.
  auto f = s.form("TSeleccionEmpresaForm");
  f.pick("cEmpresas", "Distribuciones Norte");
  f.click("bSeleccionar");
  ASSERT_TRUE(shown(s, "TSeleccionSucursalForm"));
  // Confirming the branch selector without picking anything takes the preselected branch, Centro,
  // the only branch of the chosen company.
  s.form("TSeleccionSucursalForm").click("bSeleccionar");
  const auto& ctx = common::context(s.session());
  EXPECT_EQ(ctx.empresa(), "Distribuciones Norte");
  EXPECT_EQ(ctx.sucursal(), "Centro");
  EXPECT_EQ(s.cookies().at("vIdSucursal"), "Centro");
  // Each confirmed choice writes one audit row, in the order the choices were made.
  auto rows = db().query("SELECT Accion, RegistroAfectado FROM seguridad_auditoria ORDER BY Id").all();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text("Accion"), "CAMBIA DE EMPRESA");
  EXPECT_EQ(rows[0].text("RegistroAfectado"), "Comercial Andina - Distribuciones Norte");
  EXPECT_EQ(rows[1].text("Accion"), "CAMBIA DE SUCURSAL");
  EXPECT_EQ(rows[1].text("RegistroAfectado"), "Centro - Centro");

  // The next login goes back to the remembered company without asking.
  auto& next = login(correo("1"), "Clave-1", s.cookies());
  EXPECT_FALSE(shown(next, "TSeleccionEmpresaForm"));
  EXPECT_EQ(common::context(next.session()).empresa(), "Distribuciones Norte");
}

TEST_F(TMainMenuFormTest, RememberedChoicesAreCheckedAgainstTheAccount) {
  addCompany("Distribuciones Norte", "8001");
  addBranch("Distribuciones Norte", "Centro");
  addBranch("Distribuciones Norte", "Principal");
  addBranch("Comercial Andina", "Sur");
  addUser({.numero = id("1"), .correo = correo("1")});
  std::string norte = db().query("SELECT Id FROM empresas WHERE RazonSocial = 'Distribuciones Norte'").one().text("Id");

  // A pattern or an unknown key is no company: the selector asks.
  for (const std::string& cookie : std::vector<std::string>{"%", norte + "%", "999999"}) {
    auto& s = login(correo("1"), "Clave-1", {{"vIdEmpresa", cookie}});
    EXPECT_TRUE(shown(s, "TSeleccionEmpresaForm")) << cookie;
    EXPECT_EQ(common::context(s.session()).empresa(), "Comercial Andina") << cookie;
  }
  // A branch is taken only together with its company.
  auto& s = login(correo("1"), "Clave-1", {{"vIdEmpresa", norte}, {"vIdSucursal", "Sur"}});
  EXPECT_EQ(common::context(s.session()).empresa(), "Distribuciones Norte");
  EXPECT_EQ(common::context(s.session()).sucursal(), "Centro");
  EXPECT_TRUE(shown(s, "TSeleccionSucursalForm"));
}

TEST_F(TMainMenuFormTest, BoundUsersLandInTheirCompanyAndBranchWithoutSelectors) {
  addCompany("Distribuciones Norte", "8001");
  addBranch("Distribuciones Norte", "Centro");
  addBranch("Distribuciones Norte", "Principal");
  addUser({.numero = id("1"), .correo = correo("1"), .empresa = "Distribuciones Norte", .sucursal = "Principal"});
  std::string andina = db().query("SELECT Id FROM empresas WHERE RazonSocial = 'Comercial Andina'").one().text("Id");
  // The cookies point to the other company and its branch. The user's binding overrides both.
  auto& s = login(correo("1"), "Clave-1", {{"vIdEmpresa", andina}, {"vIdSucursal", "Centro"}});
  const auto& ctx = common::context(s.session());
  EXPECT_EQ(ctx.empresa(), "Distribuciones Norte");
  EXPECT_EQ(ctx.sucursal(), "Principal");
  // Checks in the database that the context's branch row really belongs to the bound company.
  EXPECT_EQ(db().query("SELECT Empresa FROM sucursales WHERE Id = :Id").bind("Id", ctx.qSucursal->integer("Id")).one().text("Empresa"),
            "Distribuciones Norte");
  EXPECT_FALSE(shown(s, "TSeleccionEmpresaForm"));
  EXPECT_FALSE(shown(s, "TSeleccionSucursalForm"));

  // Even a selector reached some other way refuses the change.
  s.perform([&] { s.session().form<TSeleccionEmpresaForm>().show(); });
  s.form("TSeleccionEmpresaForm").pick("cEmpresas", "Comercial Andina");
  s.form("TSeleccionEmpresaForm").click("bSeleccionar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Usted no tiene permitido cambiar de empresa."));
  EXPECT_EQ(ctx.empresa(), "Distribuciones Norte");
}

TEST_F(TMainMenuFormTest, TheDefaultWarehouseMustBeOneOfTheCompany) {
  db().query("INSERT INTO bodegas (Nombre, Empresa) VALUES ('Central', 'Comercial Andina'), ('Norte', 'Otra')").execute();
  addUser({.numero = id("1"), .correo = correo("1")});
  const std::pair<const char*, const char*> cases[] = {
      {"Central", "Central"}, {"Norte", ""}, {"PrecioPublico", ""}, {"Stock", ""}};
  for (auto [cookie, expected] : cases)
    EXPECT_EQ(common::context(login(correo("1"), "Clave-1", {{"vBodega", cookie}}).session()).vBodega, expected)
        << cookie;
}

TEST_F(TMainMenuFormTest, LogoutAsksAndClosesTheSessionRow) {
  auto& s = loginMaster();
  auto main = s.form("TMainMenuForm");
  main.click("iCerrarSesion");
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea cerrar su sesión?");
  // Answering no keeps the session row active and the page running.
  s.answer(false);
  EXPECT_EQ(sessionRow("Activo"), "True");
  EXPECT_FALSE(s.restarted());

  s.advance(65000);
  main.click("iCerrarSesion");
  s.answer(true);
  EXPECT_TRUE(s.restarted());
  EXPECT_EQ(sessionRow("Activo"), "False");
  // Advancing 65000 ms gives 65 s between Login and Logout, written in Duracion as 00:01:05.
  EXPECT_EQ(sessionRow("Duracion"), "00:01:05");
  EXPECT_EQ(db().query("SELECT TIMESTAMPDIFF(SECOND, Login, Logout) FROM seguridad_registro").one()[0].integer(), 65);
}

TEST_F(TMainMenuFormTest, IdleSessionsEndOnlyOnceLoggedIn) {
  auto& waiting = open();
  // That is 10 minutes plus 1 s with no activity. The login page has no session to time out.
  waiting.advance(600000 + 1000);
  EXPECT_FALSE(waiting.ended()) << "a login page lives on";

  auto& s = loginMaster();
  s.advance(600000 + 1000);
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(sessionRow("Activo"), "False");
  // Ten minutes and one second of idle time gives a Duracion starting with "00:10:0".
  EXPECT_EQ(sessionRow("Duracion").substr(0, 7), "00:10:0");
}

TEST_F(TMainMenuFormTest, ClosingThePageClosesTheSessionRow) {
  auto& s = loginMaster();
  // Raising SessionClosed stands for the browser page being closed. It ends the session and marks
  // the row inactive, just as logout does.
  s.form("TMainMenuForm").raise("SessionClosed");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(sessionRow("Activo"), "False");
}

TEST_F(TMainMenuFormTest, AnOlderAccountIsUpgradedAtLogin) {
  // These statements turn the account into an older schema: one column dropped, one column type
  // changed, one more column dropped. The login is expected to restore the last two, and vIva
  // still reads "Incluido".
  db().runScript("ALTER TABLE empresas DROP COLUMN Iva");
  db().runScript("ALTER TABLE usuarios MODIFY Activo INT NOT NULL DEFAULT 1");
  db().runScript("ALTER TABLE documentos_maestro DROP COLUMN Letras");
  addUser({.numero = id("1"), .correo = correo("1")});
  auto& s = login(correo("1"), "Clave-1");
  EXPECT_EQ(common::context(s.session()).vIva, "Incluido");
  auto type = [&](const char* table, const char* column) {
    return db().query("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                      "AND TABLE_NAME = :T AND COLUMN_NAME = :C").bind("T", table).bind("C", column).one()[0].text();
  };
  EXPECT_EQ(type("usuarios", "Activo"), "smallint");
  EXPECT_EQ(type("documentos_maestro", "Letras"), "varchar");
}

// The global database names the account through its users; a start runs the scripts again
// where they changed since they last ran.
TEST_F(TMainMenuFormTest, AStartBringsEveryAccountUpToItsScripts) {
  db().runScript("DROP TABLE escalas");
  db().runScript("DROP PROCEDURE totaliza_documentos");
  // The stored fingerprint no longer matches, so the scripts count as changed and are run again.
  db().runScript("UPDATE version_esquema SET Huella = 'anterior'");
  addUser({.numero = id("1"), .correo = correo("1")});
  // The upgrade uses its own connection built from the server settings, not the test's db()
  // connection.
  db::Connection c(vq::test::serverSettings());
  server::upgradeAccountDatabases(c);
  auto count = [&](const char* sql) { return db().query(sql).one()[0].integer(); };
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                  "AND TABLE_NAME = 'escalas'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                  "AND ROUTINE_NAME = 'totaliza_documentos'"), 1);
}
