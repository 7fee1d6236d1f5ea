/*
 * Drives the login frame and the password reminder through test sessions from ShellTest. A test
 * first adds users, then logs in by e-mail and password, by a remembered-login cookie, or by a
 * reset link sent by e-mail. Each test then checks the messages shown, the session state, the
 * cookies, and the rows written to the company and manager schemas. Users added without .clave log
 * in here with "Clave-1".
 */
#include <gmock/gmock.h>

#include "common/password.h"
#include "common/session_context.h"
#include "server/TRestablecerClaveForm.h"
#include "server/shell_fixture.h"
#include "server/smtp_sink.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class TLoginFrameTest : public ShellTest {};

TEST_F(TLoginFrameTest, UnknownEmailsAndWrongPasswordsAreRefused) {
  addUser({.numero = id("1"), .correo = correo("1"), .clave = "Secreta-9"});
  // An unknown e-mail gets its own message. Every password mismatch shares one message, including
  // a change of letter case, a trailing space and an empty box, so the comparison is exact.
  const std::tuple<std::string, std::string, const char*> cases[] = {
      {correo("2"), "Secreta-9", "ERROR: No existen usuarios registrados con este correo electrónico."},
      {correo("1"), "secreta-9", "ERROR: Contraseña inválida. Verifique e intente de nuevo."},
      {correo("1"), "Secreta-9 ", "ERROR: Contraseña inválida. Verifique e intente de nuevo."},
      {correo("1"), "", "ERROR: Contraseña inválida. Verifique e intente de nuevo."},
  };
  for (const auto& [email, clave, message] : cases) {
    auto& s = login(email, clave);
    EXPECT_THAT(s.messages(), ElementsAre(message)) << email << " / " << clave;
    EXPECT_FALSE(s.session().loggedIn());
    EXPECT_TRUE(s.form("TLoginFrame").visible());
  }
  // A refused login writes no session row.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_registro"), 0);
}

TEST_F(TLoginFrameTest, ALoginOpensCompanyBranchAndTheSessionRow) {
  addUser({.numero = id("1"), .nombre = "Ana Gómez", .correo = correo("1"), .permisos = "0101"});
  auto& s = login(correo("1"), "Clave-1");
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_TRUE(s.session().loggedIn());
  // After a successful login the frame is removed from the session, not just hidden.
  EXPECT_EQ(s.session().findForm("TLoginFrame"), nullptr);
  auto main = s.form("TMainMenuForm");
  EXPECT_TRUE(main.visible("pBarra"));
  EXPECT_EQ(main.text("kInfoEmpresa"), "Nit " + nit() + " - Comercial Andina Sucursal: Principal");
  EXPECT_EQ(main.text("kInfoUsuario"), id("1") + " - Ana Gómez");
  const auto& ctx = common::context(s.session());
  EXPECT_EQ(ctx.vPermisos, "0101");
  EXPECT_EQ(ctx.vBaseDeDatos, company.name());
  EXPECT_EQ(ctx.vSucursal, "Principal");
  EXPECT_EQ(ctx.vIva, "Incluido");
  auto row = db().query("SELECT * FROM seguridad_registro").one();
  // The session row's Registro is the same number the context keeps, which lets audit rows link
  // back to this login.
  EXPECT_EQ(row.integer("Registro"), ctx.registro);
  EXPECT_EQ(row.text("NumeroIdentificacion"), id("1"));
  EXPECT_EQ(row.text("Activo"), "True");
  EXPECT_EQ(s.cookies().at("eEmpresa"), nit());
  EXPECT_EQ(s.cookies().at("vIdSucursal"), "Principal");
}

TEST_F(TLoginFrameTest, AUserWithoutPermissionRowIsDeniedEverything) {
  // Per the test's name, permisos "-" leaves the user without a permission row. The login still
  // succeeds, but with an empty permission string.
  addUser({.numero = id("1"), .correo = correo("1"), .permisos = "-"});
  auto& s = login(correo("1"), "Clave-1");
  EXPECT_TRUE(s.session().loggedIn());
  EXPECT_EQ(common::context(s.session()).vPermisos, "");
}

// The user exists only in manager.usuarios and has no row in the company database. That counts as
// an unknown e-mail.
TEST_F(TLoginFrameTest, ALoginCopyWithoutItsCompanyUserOpensNothing) {
  db().query("INSERT INTO manager.usuarios (NumeroIdentificacion, CorreoElectronico, Clave, BaseDeDatos) "
             "VALUES (:Numero, :Correo, :Clave, :Base)")
      .bind("Numero", id("9"))
      .bind("Correo", correo("9"))
      .bind("Clave", password::hash("Clave-9"))
      .bind("Base", company.name())
      .execute();
  auto& s = login(correo("9"), "Clave-9");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No existen usuarios registrados con este correo electrónico."));
  EXPECT_FALSE(s.session().loggedIn());
}

TEST_F(TLoginFrameTest, RememberedLoginsKeepATokenNeverThePassword) {
  addUser({.numero = id("1"), .correo = correo("1")});
  auto& first = login(correo("1"), "Clave-1");
  // Only a checked cCokie box stores the remembered-login token.
  EXPECT_EQ(first.cookies().count("eClave"), 0u) << "an unchecked box writes no cookie";

  auto& s = open();
  auto f = s.form("TLoginFrame");
  f.type("eCorreo", correo("1"));
  f.type("eClave", "Clave-1");
  f.check("cCokie", true);
  f.click("bLogin");
  std::string token = s.cookies().at("eClave");
  // The cookie holds a 64-character token. The server keeps only password::tokenHash of it, with
  // an expiry at least 29 days ahead.
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(token, "Clave-1");
  EXPECT_EQ(s.cookies().at("eCorreo"), correo("1"));
  EXPECT_EQ(s.cookies().at("eDatabase"), company.name());
  EXPECT_EQ(count("SELECT COUNT(*) FROM manager.sesiones_recordadas WHERE HashToken = '" +
                  password::tokenHash(token) + "' AND Expira > NOW() + INTERVAL 29 DAY"),
            1);

  // A later visit: the e-mail is filled in and the empty password box stands for the token.
  auto& later = open(s.cookies());
  auto l = later.form("TLoginFrame");
  EXPECT_EQ(l.text("eCorreo"), correo("1"));
  EXPECT_EQ(l.text("eClave"), "");
  l.click("bLogin");
  // With the box left empty, the cookie's token stands in for the password, and the login finishes
  // only once the due timers run.
  later.runDueTimers();
  EXPECT_TRUE(later.session().loggedIn());

  // The token is only good for its own user.
  addUser({.numero = id("2"), .correo = correo("2")});
  auto& other = open(s.cookies());
  other.form("TLoginFrame").type("eCorreo", correo("2"));
  other.form("TLoginFrame").click("bLogin");
  // The token checks against the e-mail it was issued for, so pairing it with another user's
  // address fails just like a wrong password.
  EXPECT_THAT(other.messages(), ElementsAre("ERROR: Contraseña inválida. Verifique e intente de nuevo."));
}

TEST_F(TLoginFrameTest, DeletingCookiesRevokesTheTokenAndRestarts) {
  addUser({.numero = id("1"), .correo = correo("1")});
  auto& s = open();
  auto f = s.form("TLoginFrame");
  f.type("eCorreo", correo("1"));
  f.type("eClave", "Clave-1");
  f.check("cCokie", true);
  f.click("bLogin");
  auto remembered = s.cookies();

  auto& visit = open(remembered);
  visit.form("TLoginFrame").click("kBorrarCookies");
  for (const char* name : {"eCorreo", "eClave", "eDatabase", "eEmpresa"})
    EXPECT_EQ(visit.cookies().at(name), "") << name;
  EXPECT_EQ(tokens("sesiones_recordadas"), 0);
  // The restart comes after 9000 ms but by 10500 ms.
  visit.advance(9000);
  EXPECT_FALSE(visit.restarted());
  visit.advance(1500);
  EXPECT_TRUE(visit.restarted());

  // The old cookie, replayed, logs nobody in.
  auto& replay = open(remembered);
  replay.form("TLoginFrame").click("bLogin");
  // The replayed cookie still holds the token, but its server row is gone, so the login is
  // refused.
  EXPECT_THAT(replay.messages(), ElementsAre("ERROR: Contraseña inválida. Verifique e intente de nuevo."));
}

TEST_F(TLoginFrameTest, TheOperatorsNoticeShowsOnceWhileCurrent) {
  addUser({.numero = id("1"), .correo = correo("1")});
  // The first notice ended yesterday, so only the current one is shown, as an upper-cased title
  // followed by the message.
  db().query("INSERT INTO manager.notificaciones (Cliente, Desde, Hasta, Titulo, Mensaje) VALUES "
             "(:Nit, CURDATE() - INTERVAL 9 DAY, CURDATE() - INTERVAL 1 DAY, 'Vencido', 'no'), "
             "(:Nit, CURDATE(), CURDATE(), 'Mantenimiento', 'El sábado no habrá servicio.')")
      .bind("Nit", nit())
      .execute();
  auto& s = login(correo("1"), "Clave-1");
  EXPECT_THAT(s.messages(), ElementsAre("MANTENIMIENTO: El sábado no habrá servicio."));
  // Removes the notices inserted under this company's Nit from the manager schema.
  db().query("DELETE FROM manager.notificaciones WHERE Cliente = :Nit").bind("Nit", nit()).execute();
}

class TRecordarClaveFormTest : public ShellTest {
 protected:
  // Opens the reminder form through the login frame's link, submits the e-mail, and returns the
  // form driver for more checks.
  ui::test::FormDriver reminder(ui::test::TestSession& s, const std::string& email) {
    s.form("TLoginFrame").click("kRecordarClave");
    auto f = s.form("TRecordarClaveForm");
    f.type("eCorreoElectronico", email);
    f.click("bEnviar");
    return f;
  }
};

TEST_F(TRecordarClaveFormTest, TheMailCarriesASingleUseResetLink) {
  SmtpSink sink;
  site->settings["vSmtpServer"] = "127.0.0.1:" + std::to_string(sink.port());
  addUser({.numero = id("1"), .correo = correo("1"), .clave = "Vieja-1"});
  auto& s = open();
  auto f = reminder(s, correo("1"));
  EXPECT_THAT(s.messages(), ElementsAre("CONFIRMACION: hemos enviado a su correo electronico su contraseña de acceso."));
  EXPECT_FALSE(f.visible());

  std::string mail = quotedPrintableDecode(sink.received("END MESSAGE"));
  EXPECT_THAT(mail, HasSubstr("To: " + correo("1")));
  EXPECT_THAT(mail, testing::Not(HasSubstr("Vieja-1")));
  auto at = mail.find("/?restablecer=");
  ASSERT_NE(at, std::string::npos);
  // "/?restablecer=" is 14 characters long, so the 64-character token starts right after it.
  std::string token = mail.substr(at + 14, 64);

  auto reset = [&](const std::string& clave) {
    // Each call opens a new session, as following the link would, with the token passed in the
    // query string.
    auto& r = driver.open({}, 1366, 768, "restablecer=" + token);  // the e-mail's link
    auto form = r.form("TRestablecerClaveForm");
    form.type("eClave", clave);
    form.type("eConfirmaClave", clave);
    form.click("bGuardar");
    return r.messages();
  };
  EXPECT_THAT(reset("Nueva-2024"), ElementsAre("EXITO: Su contraseña fue cambiada. Ya puede iniciar sesión."));
  // The same token used a second time is refused, so a reset link works only once.
  EXPECT_THAT(reset("Otra-3333"), ElementsAre("ERROR: El código no es válido, ya fue usado o venció. Solicite uno nuevo."));
  EXPECT_TRUE(login(correo("1"), "Nueva-2024").session().loggedIn());
  EXPECT_FALSE(login(correo("1"), "Vieja-1").session().loggedIn());
}

TEST_F(TRecordarClaveFormTest, AFailedSendIsAnErrorNotAConfirmation) {
  addUser({.numero = id("1"), .correo = correo("1")});
  // A free port has nothing listening, so the send fails.
  site->settings["vSmtpServer"] = "127.0.0.1:" + std::to_string(freePort());
  auto& s = open();
  reminder(s, correo("1"));
  ASSERT_EQ(s.messages().size(), 1u);
  EXPECT_THAT(s.messages()[0], testing::StartsWith("ERROR: "));
  // A failed send leaves no stored reset token behind.
  EXPECT_EQ(tokens("restablecimientos_clave"), 0);

  // Without the logo to attach nothing is sent either, and the user is told.
  site->startFolder = testing::TempDir();
  auto& sinLogo = open();
  reminder(sinLogo, correo("1"));
  ASSERT_EQ(sinLogo.messages().size(), 1u);
  EXPECT_THAT(sinLogo.messages()[0], HasSubstr("ERROR: No se encontró el archivo adjunto Logo Color.png"));

  auto& unknown = open();
  reminder(unknown, correo("7"));
  EXPECT_THAT(unknown.messages(),
              ElementsAre("ERROR: No existen usuarios con este correo electrónico, verifique e intente nuevamente. "
                          "Si usted no esta registrado, consulte con la persona encargada de su empresa."));
}
