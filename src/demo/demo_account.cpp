/*
 * Builds or refreshes a demonstration account, and removes it. prepareDemo looks up the master
 * user's login row. If that row names a database, refresh gives each user a new password;
 * otherwise create makes the account, master user, branch, warehouses, other users with their
 * profiles, the catalogue with opening stock, and third parties. After the account exists, the
 * work runs through a SessionContext acting as the master user, and any failure removes the
 * account again.
 */
#include "demo/demo_account.h"

#include <algorithm>
#include <stdexcept>

#include "common/city_list.h"
#include "common/password.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "db/identifier.h"
#include "masterdata/branches.h"
#include "masterdata/companies.h"
#include "masterdata/template_folder.h"
#include "masterdata/warehouses.h"
#include "demo/history.h"
#include "demo/new_password.h"
#include "demo/nit.h"
#include "demo/third_parties.h"
#include "server/signup.h"
#include "server/users.h"

namespace demo {

namespace {

// Returns the first city-list entry that starts with the municipality followed by " - ", and
// throws std::logic_error when none does.
std::string city(std::string_view municipality) {
  const auto& cities = common::cityList();
  std::string prefix = std::string(municipality) + " - ";
  auto it = std::find_if(cities.begin(), cities.end(), [&](const std::string& c) { return c.starts_with(prefix); });
  if (it == cities.end()) throw std::logic_error("no city " + std::string(municipality) + " in the city list");
  return *it;
}

server::Fields companyFields(const Identity& identity) {
  return {{"TipoIdentificacion", "Nit"},
          {"NumeroIdentificacion", identity.nit},
          {"RazonSocial", identity.razonSocial},
          {"NombreLegal", identity.razonSocial},
          {"Direccion", "Carrera 100 # 11-60 Local 204"},
          {"Barrio", "Ciudad Jardín"},
          {"Ciudad", city("CALI")},
          {"TelefonoFijo", "6023334455"},
          {"TelefonoMovil", "3154445566"},
          {"CorreoElectronico", "contacto@andinadelvalle.test"},
          {"SitioWeb", "www.andinadelvalle.test"}};
}

// The Maestro profile gets every company; other users are tied to the given company.
server::Fields userFields(const DemoUser& u, const std::string& empresa) {
  return {{"Cargo", u.cargo},
          {"NumeroIdentificacion", u.numero},
          {"Nombre", u.nombre},
          {"Direccion", "Calle 5 # 38-25"},
          {"Barrio", "San Fernando"},
          {"Ciudad", city("CALI")},
          {"TelefonoFijo", "6025556677"},
          {"TelefonoMovil", "3167778899"},
          {"CorreoElectronico", u.correo},
          {"Empresa", u.perfil == "Maestro" ? "Todas" : empresa},
          {"Sucursal", u.sucursal}};
}

// What the masterdata and user rules need to act as the master user of the new account.
common::SessionContext actingAsMaster(std::shared_ptr<const common::Site> site, const std::string& database,
                                      const std::string& correo) {
  // The context is filled from the new database: the user row found by email, the company with the
  // lowest Id, and a permission string of 100 '1' characters.
  common::SessionContext ctx;
  ctx.site = std::move(site);
  ctx.vBaseDeDatos = database;
  ctx.vCorreoUsuario = correo;
  db::Lease c = ctx.company();
  ctx.qUsuario = c->query("SELECT * FROM usuarios WHERE CorreoElectronico = :Correo").bind("Correo", correo).one();
  ctx.qEmpresa = c->query("SELECT * FROM empresas ORDER BY Id LIMIT 1").one();
  ctx.vPermisos = std::string(100, '1');
  return ctx;
}

void setProfile(db::Connection& c, const DemoUser& u) {
  auto permisos = perm::profileString(u.perfil);
  if (!permisos) throw std::logic_error("no permission profile " + u.perfil);
  // An upsert, so setting a profile twice replaces the profile and permissions instead of failing
  // on the existing row.
  c.query("INSERT INTO permisos (Usuario, Perfil, Permisos) VALUES (:Usuario, :Perfil, :Permisos) "
          "ON DUPLICATE KEY UPDATE Perfil = VALUES(Perfil), Permisos = VALUES(Permisos)")
      .bind("Usuario", u.numero)
      .bind("Perfil", u.perfil)
      .bind("Permisos", *permisos)
      .execute();
}

// The master user registers the opening stock in the main branch.
OpeningEntries openingEntries(const common::SessionContext& ctx, const Identity& identity) {
  // Opening entries go to the main branch, dated kOpeningDate and kOpeningTime, and are recorded
  // as made by the context's user.
  return {identity.razonSocial, std::string(kMainBranch),
          common::AuditActor{ctx.registro, ctx.usuario("NumeroIdentificacion"), ctx.usuario("Nombre")},
          kOpeningDate, kOpeningTime};
}

// An empty refusal means the rule accepted the change; any other text is thrown as
// std::runtime_error.
void refuseUnless(const std::string& refusal) {
  if (!refusal.empty()) throw std::runtime_error(refusal);
}

void completeCompany(const common::SessionContext& ctx, const Identity& identity) {
  masterdata::updateCompany(ctx, ctx.qEmpresa->integer("Id"),
                            {{"NumeroIdentificacion", identity.nit},
                             {"RazonSocial", identity.razonSocial},
                             {"RegimenTributario", "Regimen comun"},
                             {"ActividadEconomica", "4631"},
                             {"Iva", "Incluido"},
                             {"TipoEmpresa", "Comercial"}});
  refuseUnless(masterdata::addBranch(ctx, identity.razonSocial, std::string(kSecondBranch)));
  // addBranch returns only a refusal, so the new branch's Id is looked up by company and name.
  auto norte = ctx.company()
                   ->query("SELECT Id FROM sucursales WHERE Empresa = :Empresa AND Nombre = :Nombre")
                   .bind("Empresa", identity.razonSocial)
                   .bind("Nombre", kSecondBranch)
                   .one()
                   .integer("Id");
  refuseUnless(masterdata::updateBranch(ctx, norte, "Direccion", "Avenida 6N # 28N-45"));
  refuseUnless(masterdata::updateBranch(ctx, norte, "Barrio", "Santa Mónica"));
  for (std::string_view name : kWarehouses) {
    db::Lease c = ctx.company();
    // Each warehouse is checked first, so a refusal stops the run with its message before anything
    // is created.
    refuseUnless(masterdata::warehouseRefusal(*c, std::string(name), identity.razonSocial, 0));
    masterdata::createWarehouse(ctx, std::string(name), identity.razonSocial);
  }
}

Outcome create(std::shared_ptr<const common::Site> site, const Identity& identity, const Progress& progress) {
  Outcome outcome;
  outcome.created = true;
  progress("creating the account " + identity.razonSocial);
  // If createAccount throws, nothing has been made to remove; from here on, the catch below
  // removes what was made.
  outcome.database = server::createAccount(*site->pool, site->startFolder, companyFields(identity));
  try {
    // The first user is the master; prepareDemo has already refused an empty list.
    const DemoUser& master = identity.usuarios.front();
    std::string clave = newPassword();
    server::createMasterUser(*site->pool, outcome.database, userFields(master, identity.razonSocial), clave);
    outcome.credentials.push_back({master.correo, master.perfil, clave});
    common::SessionContext ctx = actingAsMaster(site, outcome.database, master.correo);
    progress("branches and warehouses");
    completeCompany(ctx, identity);
    std::vector<std::string> asesores;
    // The remaining users are created by the master through ctx and given their permission
    // profile. Those whose cargo is Vendedor become the advisers passed to the third parties.
    for (auto u = identity.usuarios.begin() + 1; u != identity.usuarios.end(); ++u) {
      clave = newPassword();
      server::createUser(ctx, userFields(*u, identity.razonSocial), clave);
      setProfile(*ctx.company(), *u);
      outcome.credentials.push_back({u->correo, u->perfil, clave});
      if (u->cargo == "Vendedor") asesores.push_back(u->nombre);
    }
    db::Lease c = ctx.company();
    progress(std::to_string(identity.products) + " products and their opening stock");
    // One connection serves the products and the third parties. The third parties use seed plus 1,
    // so their draws differ from the catalogue's.
    outcome.products = addProducts(*c, identity.products, identity.seed, openingEntries(ctx, identity));
    progress(std::to_string(identity.customers) + " customers and " + std::to_string(identity.suppliers) +
             " suppliers");
    addThirdParties(*c, {identity.customers, identity.suppliers, identity.seed + 1, asesores});
  } catch (...) {
    // Removes the login rows, the database and the template folder, then rethrows the original
    // exception.
    removeAccount(*site, outcome.database, identity.nit);
    throw;
  }
  return outcome;
}

// The database the master user's login row points at, or "" when the demo was never made.
std::string existingDatabase(const common::Site& site, const Identity& identity) {
  // Reads the global database, where each login row names its account's database.
  auto row = site.pool->borrow(common::kGlobalDatabase)
                 ->query("SELECT BaseDeDatos FROM usuarios WHERE CorreoElectronico = :Correo")
                 .bind("Correo", identity.usuarios.front().correo)
                 .optional();
  return row ? row->text("BaseDeDatos") : std::string();
}

Outcome refresh(const common::Site& site, const Identity& identity, std::string database) {
  Outcome outcome;
  outcome.database = std::move(database);
  db::Lease c = site.pool->borrow(outcome.database);
  for (const DemoUser& u : identity.usuarios) {
    std::string clave = newPassword();
    // The triggers carry the new hash to the login copy and end remembered logins.
    auto changed = c->query("UPDATE usuarios SET Clave = :Clave WHERE CorreoElectronico = :Correo")
                       .bind("Clave", password::hash(clave))
                       .bind("Correo", u.correo)
                       .execute();
    // A credential is reported only when exactly one row changed, so a user missing from the
    // account gets no new password in the list.
    if (changed == 1) outcome.credentials.push_back({u.correo, u.perfil, clave});
  }
  return outcome;
}

}  // namespace

// Dropping a database runs no delete trigger, so the login rows go first.
void removeAccount(const common::Site& site, const std::string& database, const std::string& nit) {
  // The statements name manager.usuarios and the dropped database in full, so this connection
  // needs no particular database.
  db::Lease server = site.pool->borrow("");
  server->query("DELETE FROM manager.usuarios WHERE BaseDeDatos = :Base").bind("Base", database).execute();
  // The database name passes Identifier::checked before it is quoted into the DROP statement.
  server->runScript("DROP DATABASE IF EXISTS " + db::Identifier::checked(database).quoted());
  db::Lease manager = site.pool->borrow("manager");
  masterdata::removeTemplateFolder({site.startFolder, *manager}, nit, database);
}

Identity standardIdentity() {
  Identity identity;
  identity.razonSocial = "Comercializadora Andina del Valle S.A.S.";
  // withCheckDigit appends the check digit to the base number.
  identity.nit = withCheckDigit("901458372");
  identity.usuarios = {
      {"demo@velquor.test", "1017245863", "Laura Cristina Restrepo Gómez", "Gerente", "Maestro", "Todas"},
      {"vendedor.demo@velquor.test", "1144087512", "Andrés Felipe Muñoz Ospina", "Vendedor", "Auxiliar ventas",
       "Principal"},
      {"bodega.demo@velquor.test", "94512367", "Jhon Jairo Castaño Valencia", "Operario", "Auxiliar inventarios",
       "Todas"},
  };
  return identity;
}

Outcome prepareDemo(std::shared_ptr<const common::Site> site, const Identity& identity, const Progress& progress) {
  if (identity.usuarios.empty()) throw std::invalid_argument("the demo needs its master user");
  // An existing account is never recreated; only its users' passwords change.
  if (std::string database = existingDatabase(*site, identity); !database.empty()) {
    progress("the demo account exists already; its users get new passwords");
    return refresh(*site, identity, database);
  }
  return create(std::move(site), identity, progress);
}

void removeDemo(const common::Site& site, const Identity& identity) {
  // The database name comes from the company name alone, so a database of that name may belong to
  // another account.
  std::string database = server::companyDatabaseName(identity.razonSocial);
  db::Lease server = site.pool->borrow("");
  // The database is removed only when it has an empresas table with a row for this NIT. The &&
  // runs the second query, which reads that table, only when the table exists.
  bool ours = server->query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :Base "
                            "AND TABLE_NAME = 'empresas'")
                  .bind("Base", database)
                  .one()[0]
                  .integer() > 0 &&
              server->query("SELECT COUNT(*) FROM " + db::Identifier::checked(database).quoted() +
                            ".empresas WHERE NumeroIdentificacion = :Nit")
                  .bind("Nit", identity.nit)
                  .one()[0]
                  .integer() > 0;
  if (ours) removeAccount(site, database, identity.nit);
}

}  // namespace demo
