/*
 * Implements the ShellTest fixture used by the screen tests. The constructor builds a Site with
 * fixed settings, the test start folder, a public address and a connection pool. It gives the
 * driver a session starter that hands that same Site to server::startSession, then seeds the
 * fixture's company and its branch. Identification numbers, the nit and e-mails are all derived
 * from company.name(), so tests sharing the global database do not clash. addUser writes a user
 * and, optionally, its permission row; login fills the login panel and then runs the due timers.
 * The destructor deletes this account's rows from manager.usuarios by hand.
 */
#include "server/shell_fixture.h"

#include "common/password.h"
#include "server/session_start.h"

namespace {
// Assembles the shared Site; the pool is built from the server test settings, so sessions and
// tests reach the same databases.
std::shared_ptr<common::Site> makeSite() {
  auto site = std::make_shared<common::Site>();
  site->settings = {{"vAppName", "Velquor"}, {"vAppVersion", "1.0"}, {"vCrearClientes", "Si"},
                    {"vTextoCrearClientes", "Crea tu cuenta GRATIS aquí!"}, {"vWebSite", "www.velquor.co"},
                    {"vSmtpMail", "avisos@velquor.co"}};
  site->startFolder = vq::test::startFolder();
  site->publicAddress = "http://127.0.0.1:8050";
  site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
  return site;
}
}  // namespace

// Members are initialised in declaration order (company, then site, then driver), so site exists
// before the lambda copies it. Because the copy points to the same Site object, changes a test
// makes later through site, such as replacing signIn, reach every session opened afterwards.
ShellTest::ShellTest()
    : site(makeSite()),
      driver([shared = std::shared_ptr<const common::Site>(site)](ui::Session& s) {
        server::startSession(s, shared);
      }) {
  driver.app().latin1Text = true;
  // nit() keeps this company's identification number unique across tests that share the server.
  addCompany("Comercial Andina", nit());
  addBranch("Comercial Andina", "Principal");
}

// The body runs before the company member is destroyed, so db() still has a live connection here.
ShellTest::~ShellTest() {
  // Dropping the database fires no trigger: its login copies go by hand.
  db().query("DELETE FROM manager.usuarios WHERE BaseDeDatos = :Base").bind("Base", company.name()).execute();
}

// Drops the first four characters of the company name; substr throws std::out_of_range if the name
// is shorter than four. For example, a name "abcd42" with suffix "1" gives "42-1".
std::string ShellTest::id(std::string_view suffix) const {
  return company.name().substr(4) + "-" + std::string(suffix);
}

// Keeps only the digits of the company name and prefixes them with "9": "abcd42" gives "942", and
// a name with no digits gives just "9".
std::string ShellTest::nit() const {
  std::string digits;
  for (char c : company.name())
    if (c >= '0' && c <= '9') digits += c;
  return "9" + digits;
}

std::string ShellTest::correo(std::string_view suffix) const {
  return "u" + std::string(suffix) + "@" + company.name() + ".co";
}

// The company's e-mail is derived from the nit, so distinct nits give distinct e-mails.
void ShellTest::addCompany(const std::string& razonSocial, const std::string& nit) {
  db().query("INSERT INTO empresas (TipoIdentificacion, NumeroIdentificacion, RazonSocial, CorreoElectronico) "
             "VALUES ('Nit', :Nit, :Razon, :Correo)")
      .bind("Nit", nit)
      .bind("Razon", razonSocial)
      .bind("Correo", nit + "@empresa.co")
      .execute();
}

void ShellTest::addBranch(const std::string& empresa, const std::string& nombre) {
  db().query("INSERT INTO sucursales (Nombre, Empresa) VALUES (:Nombre, :Empresa)")
      .bind("Nombre", nombre)
      .bind("Empresa", empresa)
      .execute();
}

void ShellTest::addUser(TestUser user) {
  if (user.correo.empty()) user.correo = user.numero + "@" + company.name() + ".co";
  // Only the hash is stored; the plain clave stays in TestUser so tests can type it at login.
  db().query("INSERT INTO usuarios (Cargo, NumeroIdentificacion, Nombre, Direccion, Barrio, TelefonoFijo, "
             "TelefonoMovil, CorreoElectronico, Clave, Empresa, Sucursal, Alta) VALUES ('Gerente', :Numero, :Nombre, "
             "'Carrera 7 # 12-30', 'Centro', '6011234', '3109876543', :Correo, :Clave, :Empresa, :Sucursal, CURDATE())")
      .bind("Numero", user.numero)
      .bind("Nombre", user.nombre)
      .bind("Correo", user.correo)
      .bind("Clave", password::hash(user.clave))
      .bind("Empresa", user.empresa)
      .bind("Sucursal", user.sucursal)
      .execute();
  // Only the exact string "-" skips the permission row; an empty permisos still inserts a row with
  // an empty string.
  if (user.permisos == "-") return;
  db().query("INSERT INTO permisos (Usuario, Perfil, Permisos) VALUES (:Numero, 'Prueba', :Permisos)")
      .bind("Numero", user.numero)
      .bind("Permisos", user.permisos)
      .execute();
}

ui::test::TestSession& ShellTest::open(std::map<std::string, std::string> cookies) {
  return driver.open(std::move(cookies));
}

ui::test::TestSession& ShellTest::login(const std::string& correo, const std::string& clave,
                                        std::map<std::string, std::string> cookies) {
  // Each login opens a new session, carrying over any cookies given.
  auto& s = open(std::move(cookies));
  auto f = s.form("TLoginFrame");
  f.type("eCorreo", correo);
  f.type("eClave", clave);
  f.click("bLogin");
  // Runs the timers that are due, so the deferred company opening finishes before the caller
  // checks the session.
  s.runDueTimers();
  return s;
}

ui::test::TestSession& ShellTest::loginMaster(std::map<std::string, std::string> cookies) {
  // Relies on the TestUser defaults: clave "Clave-1" and 100 '1' characters for permisos.
  addUser({.numero = id("1"), .correo = correo("1")});
  return login(correo("1"), "Clave-1", std::move(cookies));
}

// Reads the first column of a query expected to return exactly one row.
std::int64_t ShellTest::count(const std::string& sql) { return db().query(sql).one()[0].integer(); }

std::int64_t ShellTest::tokens(const std::string& table) {
  // The table name and company.name() are pasted into the SQL text. Rows are matched to this
  // account by joining the table's Usuario to manager.usuarios.Id.
  return count("SELECT COUNT(*) FROM manager." + table + " t JOIN manager.usuarios u ON u.Id = t.Usuario "
               "WHERE u.BaseDeDatos = '" + company.name() + "'");
}
