// Sign-in under attack and after the account changed: throttles, the audit of failures, the
// remembered login checked when used, bound users whose company or branch is gone.
#include <gmock/gmock.h>

#include "common/password.h"
#include "common/session_context.h"
#include "common/sign_in_throttle.h"
#include "server/login_tokens.h"
#include "server/shell_fixture.h"

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// This is the generic wrong-password message; the revoked remembered login below is expected to
// show the same text.
constexpr const char* kInvalida = "ERROR: Contraseña inválida. Verifique e intente de nuevo.";

class SignInTest : public ShellTest {
 protected:
  // Each try opens a new session, so every attempt starts at the login panel with its own client
  // address.
  ui::test::TestSession& attempt(const std::string& email, const std::string& clave,
                                 const std::string& address = "10.0.0.7") {
    auto& s = open();
    // The address is set before the form is filled, so the throttle and the audit row see it; it
    // defaults to 10.0.0.7.
    s.dispatch().setClientAddress(address);
    auto f = s.form("TLoginFrame");
    f.type("eCorreo", email);
    f.type("eClave", clave);
    f.click("bLogin");
    // Runs the deferred opening, so loggedIn() reports the outcome of the whole login and not just
    // the click.
    s.runDueTimers();
    return s;
  }
  // Each row becomes its four columns, in Id order, joined by single spaces; the expected strings
  // in the tests are built the same way.
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT Registro, NumeroIdentificacion, Accion, RegistroAfectado FROM "
                                      "seguridad_auditoria ORDER BY Id").all())
      out.push_back(row.text("Registro") + " " + row.text("NumeroIdentificacion") + " " + row.text("Accion") + " " +
                    row.text("RegistroAfectado"));
    return out;
  }
};

TEST_F(SignInTest, FailedLoginsAreAuditedWithoutThePasswordThenTheEmailIsLocked) {
  common::SignInLimits limits;
  limits.lockFailuresPerEmail = 3;
  // The throttle on the shared Site is replaced before any session opens; the sessions then use
  // these limits.
  site->signIn = std::make_shared<common::SignInThrottle>(limits);
  addUser({.numero = id("1"), .correo = correo("1"), .clave = "Secreta-9"});
  for (const char* clave : {"mala-111", "mala-222", "mala-333"})
    EXPECT_THAT(attempt(correo("1"), clave).messages(), ElementsAre(kInvalida)) << clave;

  // Locked: even the right password is not tried, and the message says for how long.
  auto& locked = attempt(correo("1"), "Secreta-9");
  // The locked try gets the lock message and not kInvalida, even though the password is right.
  EXPECT_THAT(locked.messages(), ElementsAre("ERROR: Demasiados intentos fallidos: el acceso queda bloqueado por 15 "
                                             "minutos. Intente de nuevo en 15 minutos."));
  EXPECT_FALSE(locked.session().loggedIn());

  // Registro 0, the user's number, the action, then the e-mail and address. Three identical rows
  // means the locked try added no audit row.
  std::string row = "0 " + id("1") + " INICIO DE SESIÓN FALLIDO " + correo("1") + " desde 10.0.0.7";
  EXPECT_THAT(audit(), ElementsAre(row, row, row));
  // No audit text contains "mala", so none of the typed passwords was stored.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE CONCAT(Accion, RegistroAfectado) LIKE '%mala%'"), 0);

  // Other users, from the same address, still get in.
  addUser({.numero = id("2"), .correo = correo("2")});
  // The lock is per e-mail: another user from the same address still gets in.
  EXPECT_TRUE(attempt(correo("2"), "Clave-1").session().loggedIn());
}

TEST_F(SignInTest, AfterTheFreeFailuresTheNextTryMustWait) {
  common::SignInLimits limits;
  limits.firstWait = 1h;  // no test clock can outrun it
  site->signIn = std::make_shared<common::SignInThrottle>(limits);
  addUser({.numero = id("1"), .correo = correo("1")});
  for (int i = 0; i < 3; ++i) attempt(correo("1"), "mala-" + std::to_string(i), "10.0.0." + std::to_string(i));
  auto& s = attempt(correo("1"), "Clave-1", "10.0.0.9");
  // StartsWith is used because the rest of the message holds the remaining wait.
  EXPECT_THAT(s.messages(), ElementsAre(StartsWith("ERROR: Demasiados intentos fallidos. Espere ")));
  EXPECT_FALSE(s.session().loggedIn());
}

// A burst of logins waits a bounded time for a hash, then is told to try again; the busy
// attempt is not held against the user.
TEST_F(SignInTest, ABusyServerRefusesTheLoginWithoutCountingItAsAFailure) {
  addUser({.numero = id("1"), .correo = correo("1")});
  // The hash limits are set through a free function, so they are reset with {} on the line after
  // the block, before the final login.
  password::setHashLimits({1, 10ms});
  {
    // Holding this slot until the end of the block makes each of the five attempts below meet the
    // busy refusal.
    password::HashSlot held;
    for (int i = 0; i < 5; ++i)
      EXPECT_THAT(attempt(correo("1"), "Clave-1").messages(),
                  ElementsAre("ERROR: El servidor está ocupado validando otras contraseñas. Intente de nuevo en unos "
                              "segundos."));
  }
  password::setHashLimits({});
  // None of the busy refusals left an audit row, and the login right after the block still
  // succeeds.
  EXPECT_THAT(audit(), testing::IsEmpty());
  EXPECT_TRUE(attempt(correo("1"), "Clave-1").session().loggedIn());
}

TEST_F(SignInTest, ARememberedLoginRevokedAfterThePanelOpenedLogsNobodyIn) {
  addUser({.numero = id("1"), .correo = correo("1")});
  auto& first = open();
  auto f = first.form("TLoginFrame");
  f.type("eCorreo", correo("1"));
  f.type("eClave", "Clave-1");
  // Checking cCokie asks for a remembered login, whose cookies the second session reuses.
  f.check("cCokie", true);
  f.click("bLogin");
  auto& panel = open(first.cookies());  // the panel shows the remembered login
  // Meanwhile the token is revoked (cookies deleted on another visit, a password change).
  db().query("DELETE FROM manager.sesiones_recordadas").execute();
  // No e-mail or password is typed: the click relies on the remembered login alone, which is
  // expected to fail with kInvalida.
  panel.form("TLoginFrame").click("bLogin");
  panel.runDueTimers();
  EXPECT_THAT(panel.messages(), ElementsAre(kInvalida));
  EXPECT_FALSE(panel.session().loggedIn());
}

TEST_F(SignInTest, AUserBoundToACompanyOrBranchThatIsGoneIsRefusedAtLogin) {
  // Norte exists only so the last user, bound to Todas/Norte, can log in.
  addBranch("Comercial Andina", "Norte");
  struct Case {
    std::string empresa, sucursal, message;
  };
  // The cases are: a company that does not exist, a branch missing from an existing company, and a
  // branch missing under Todas.
  const Case cases[] = {
      {"Distribuciones Sur", "Todas",
       "ERROR: La empresa asignada a su usuario ya no existe. Consulte con el jefe administrativo."},
      {"Comercial Andina", "Centro",
       "ERROR: La sucursal asignada a su usuario ya no existe. Consulte con el jefe administrativo."},
      {"Todas", "Centro", "ERROR: La sucursal asignada a su usuario ya no existe. Consulte con el jefe administrativo."},
  };
  int n = 1;
  for (const Case& c : cases) {
    // The numbers 1, 2 and 3 give each case its own user and e-mail.
    std::string numero = std::to_string(n++);
    addUser({.numero = id(numero), .correo = correo(numero), .empresa = c.empresa, .sucursal = c.sucursal});
    auto& s = attempt(correo(numero), "Clave-1");
    EXPECT_THAT(s.messages(), ElementsAre(c.message)) << c.empresa << " / " << c.sucursal;
    EXPECT_FALSE(s.session().loggedIn());
    // The pBarra menu bar staying hidden shows that the main window never opened.
    EXPECT_FALSE(s.form("TMainMenuForm").visible("pBarra"));
  }
  addUser({.numero = id("9"), .correo = correo("9"), .empresa = "Todas", .sucursal = "Norte"});
  EXPECT_TRUE(attempt(correo("9"), "Clave-1").session().loggedIn()) << "a branch of some company will do";
  // Only the one successful login is expected to leave a row in seguridad_registro; the three
  // refusals leave none.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_registro"), 1);
}

// The company may go between the login and the opening of the main window.
TEST_F(SignInTest, ACompanyGoneBeforeTheMainWindowOpensSendsTheUserBackToTheLoginPanel) {
  // Appending "1" to nit() gives the second company its own unique number.
  addCompany("Distribuciones Sur", nit() + "1");
  addUser({.numero = id("1"), .correo = correo("1"), .empresa = "Distribuciones Sur"});
  auto& s = open();
  auto f = s.form("TLoginFrame");
  f.type("eCorreo", correo("1"));
  f.type("eClave", "Clave-1");
  f.click("bLogin");
  // The company is deleted after the click but before runDueTimers, so only the deferred opening
  // can notice it is gone.
  db().query("DELETE FROM empresas WHERE RazonSocial = 'Distribuciones Sur'").execute();
  s.runDueTimers();
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: La empresa asignada a su usuario ya no existe. Consulte con el jefe administrativo."));
  EXPECT_FALSE(s.session().loggedIn());
  EXPECT_FALSE(s.form("TMainMenuForm").visible("pBarra"));
  EXPECT_TRUE(s.form("TLoginFrame").visible());
  // The refused opening is expected to leave no permissions in the session context.
  EXPECT_EQ(common::context(s.session()).vPermisos, "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_registro WHERE Activo = 'True'"), 0);
}

TEST_F(SignInTest, ResetMailsAreLimitedPerAddress) {
  common::SignInLimits limits;
  limits.resetMailsPerHour = 1;
  site->signIn = std::make_shared<common::SignInThrottle>(limits);
  // correo("7") belongs to no user, yet the first request still counts against the address's limit
  // of one per hour.
  auto ask = [&](const std::string& address) {
    auto& s = open();
    s.dispatch().setClientAddress(address);
    s.form("TLoginFrame").click("kRecordarClave");
    auto f = s.form("TRecordarClaveForm");
    f.type("eCorreoElectronico", correo("7"));
    f.click("bEnviar");
    return s.messages();
  };
  EXPECT_THAT(ask("10.0.0.7"), ElementsAre(StartsWith("ERROR: No existen usuarios")));
  EXPECT_THAT(ask("10.0.0.7"), ElementsAre("ERROR: Se alcanzó el límite de 1 solicitudes por hora desde esta "
                                           "dirección. Intente de nuevo en 60 minutos."));
  // A different address has its own count, so its first request is served.
  EXPECT_THAT(ask("10.0.0.8"), ElementsAre(StartsWith("ERROR: No existen usuarios")));
}

TEST_F(SignInTest, AResetNeedsEightCharactersAndLeavesAnAuditRow) {
  addUser({.numero = id("1"), .nombre = "Ana Gómez", .correo = correo("1")});
  db::Lease manager = site->pool->borrow("manager");
  auto usuario = manager->query("SELECT Id FROM usuarios WHERE CorreoElectronico = :C").bind("C", correo("1")).one();
  // The token comes straight from server::startPasswordReset, skipping the e-mail step.
  std::string token = server::startPasswordReset(*manager, usuario.integer("Id"));
  auto reset = [&](const std::string& clave) {
    // Each call opens a new 1366×768 session whose start query carries the token.
    auto& r = driver.open({}, 1366, 768, "restablecer=" + token);
    auto form = r.form("TRestablecerClaveForm");
    form.type("eClave", clave);
    form.type("eConfirmaClave", clave);
    form.click("bGuardar");
    return r.messages();
  };
  EXPECT_THAT(reset("Corta-1"), ElementsAre("ERROR: La contraseña debe tener al menos 8 caracteres."));
  EXPECT_THAT(reset("Larga-2024"), ElementsAre("EXITO: Su contraseña fue cambiada. Ya puede iniciar sesión."))
      << "the refusal did not spend the code";
  // The reset's audit row records the user's number and then number-name.
  EXPECT_THAT(audit(), ElementsAre("0 " + id("1") + " RESTABLECE CONTRASEÑA " + id("1") + "-Ana Gómez"));
  EXPECT_TRUE(attempt(correo("1"), "Larga-2024").session().loggedIn());
}

}  // namespace
