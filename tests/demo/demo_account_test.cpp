/*
 * Builds the demo account through demo::prepareDemo against the server shell fixture and checks
 * what it leaves behind: company, branches, warehouses, users, catalogue, kits, serial codes,
 * third parties and opening entries. Each test gets a random identity and a temporary start folder
 * holding a one-line invoice template. The destructor removes the demo and the folder whatever the
 * outcome. Queries go through demoDatabase, which borrows a fresh lease per call, and logIn goes
 * through the fixture's login screen. Later tests rebuild stock from the documents and force a
 * failure half-way to check that nothing is left.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <optional>
#include <random>
#include <set>

#include "common/city_list.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "db/identifier.h"
#include "demo/demo_account.h"
#include "demo/nit.h"
#include "inventory/reconstruction.h"
#include "server/shell_fixture.h"
#include "server/signup.h"

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

// The standard demo under names of its own, so that it never meets a real demo on the server
// or another run of this test.
demo::Identity testIdentity() {
  // The tag always has 8 digits (10000000 to 99999999); for example tag 12345678 gives "Demo
  // 12345678 S.A.S.", NIT body 901234567 plus its check digit, and users "u0.12345678@…" numbered
  // 112345678, 212345678 and so on.
  std::string tag = std::to_string(std::random_device{}() % 90000000 + 10000000);
  demo::Identity identity = demo::standardIdentity();
  identity.razonSocial = "Demo " + tag + " S.A.S.";
  identity.nit = demo::withCheckDigit("90" + tag.substr(0, 7));
  for (std::size_t i = 0; i < identity.usuarios.size(); ++i) {
    demo::DemoUser& u = identity.usuarios[i];
    u.correo = "u" + std::to_string(i) + "." + tag + "@velquor.test";
    u.numero = std::to_string(i + 1) + tag;
  }
  return identity;
}

}  // namespace

class DemoAccountTest : public ShellTest {
 protected:
  DemoAccountTest() {
    // The folder is named after the NIT, so parallel runs with different identities do not share
    // files; the Reports/Originales invoice template is a bare root element written for
    // prepareDemo to find under site->startFolder.
    folder = std::filesystem::path(testing::TempDir()) / ("demo-" + identity.nit);
    std::filesystem::create_directories(folder / "Reports" / "Originales");
    std::ofstream(folder / "Reports" / "Originales" / "Factura de Venta.fr3") << "<TfrxReport/>";
    site->startFolder = folder;
  }
  ~DemoAccountTest() override {
    // removeDemo runs before the folder is deleted and runs even after a failed assertion, so no
    // test leaves an account on the server.
    demo::removeDemo(*site, identity);
    std::filesystem::remove_all(folder);
  }

  demo::Outcome prepare() {
    // The callback records each progress step name; the first test only needs the list to be
    // non-empty.
    return demo::prepareDemo(site, identity, [this](std::string_view step) { steps.emplace_back(step); });
  }
  // Every call borrows a new lease for the company database whose name is derived from
  // razonSocial, the same name prepareDemo reports in Outcome::database.
  db::Lease demoDatabase() { return site->pool->borrow(server::companyDatabaseName(identity.razonSocial)); }
  // Reads the first column of the single result row as an integer; it is used for COUNT queries.
  std::int64_t inDemo(const std::string& sql) { return demoDatabase()->query(sql).one()[0].integer(); }
  std::vector<std::string> texts(const std::string& sql) {
    std::vector<std::string> out;
    for (const db::Row& r : demoDatabase()->query(sql).all()) out.push_back(r[0].text());
    return out;
  }
  // Logs in through the login screen; the session's company and branch, or nothing.
  std::optional<std::pair<std::string, std::string>> logIn(const demo::Credential& c) {
    auto& s = login(c.correo, c.clave);
    // A refused password gives nullopt, which lets a test assert that an old credential no longer
    // works.
    if (!s.session().loggedIn()) return std::nullopt;
    const common::SessionContext& ctx = common::context(s.session());
    return std::pair(ctx.empresa(), ctx.sucursal());
  }

  demo::Identity identity = testIdentity();
  std::filesystem::path folder;
  std::vector<std::string> steps;
};

TEST_F(DemoAccountTest, IsMadeOnceWithItsDataAndLaterRunsOnlyRenewThePasswords) {
  demo::Outcome made = prepare();
  ASSERT_TRUE(made.created);
  EXPECT_FALSE(steps.empty());
  EXPECT_EQ(made.database, server::companyDatabaseName(identity.razonSocial));
  ASSERT_EQ(made.credentials.size(), 3u);
  // The printed passwords open the account; the seller works in the branch it is bound to.
  for (const demo::Credential& c : made.credentials) {
    // Every printed credential must log in and land in the demo company.
    auto where = logIn(c);
    ASSERT_TRUE(where) << c.correo;
    EXPECT_EQ(where->first, identity.razonSocial) << c.correo;
  }
  // Credential 1 is the seller; it must be bound to the Principal branch.
  EXPECT_EQ(logIn(made.credentials[1])->second, "Principal");
  EXPECT_NE(made.credentials[0].clave, made.credentials[1].clave);

  // Company, branches, warehouses, users and their profiles.
  EXPECT_TRUE(demo::validNit(texts("SELECT NumeroIdentificacion FROM empresas").at(0)));
  EXPECT_THAT(texts("SELECT Nombre FROM sucursales ORDER BY Id"), ElementsAre("Principal", "Norte"));
  std::vector<std::string> bodegas = texts("SELECT Nombre FROM bodegas ORDER BY Id");
  ASSERT_EQ(bodegas.size(), 3u);
  EXPECT_THAT(texts("SELECT Perfil FROM permisos"),
              UnorderedElementsAre("Maestro", "Auxiliar ventas", "Auxiliar inventarios"));
  // Only the Maestro profile may see company and user creation; both other profiles must lack
  // these permissions.
  for (const std::string& permisos : texts("SELECT Permisos FROM permisos WHERE Perfil <> 'Maestro'")) {
    EXPECT_FALSE(perm::allowed(permisos, perm::VerCrearEmpresas));
    EXPECT_FALSE(perm::allowed(permisos, perm::VerCrearUsuarios));
  }

  // The catalogue: counts, stock as the sum of the warehouses, prices from the margins.
  std::string sum;
  // Builds an expression like `Central` + `Sur` + … from whatever warehouses exist; only the first
  // name is written without a leading " + ".
  for (const std::string& b : bodegas) sum += (sum.empty() ? "" : " + ") + db::Identifier::checked(b).quoted();
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM productos"), 2000);
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM productos WHERE ABS(Stock - (" + sum + ")) > 0.001"), 0);
  EXPECT_GT(inDemo("SELECT COUNT(*) FROM productos WHERE Stock > 0"), 1000);
  // Prices must follow the margins: cost 1000 with MargenPublico 30 must give PrecioPublico
  // ROUND(130 * 1000 / 100, 2) = 1300.00, within half a cent.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM productos WHERE ABS(PrecioPublico - ROUND((MargenPublico + 100) * Costo / 100, 2)) "
                  "> 0.005 OR ABS(PrecioMayorista - ROUND((MargenMayorista + 100) * Costo / 100, 2)) > 0.005"),
            0);
  EXPECT_THAT(texts("SELECT DISTINCT Iva FROM productos"), UnorderedElementsAre("19", "5", "Excluido", "Excento"));
  EXPECT_GE(inDemo("SELECT COUNT(DISTINCT Tipo) FROM productos"), 8);

  // Kits: their components exist and keep stock, the kit keeps none and costs what they cost.
  EXPECT_GT(inDemo("SELECT COUNT(DISTINCT Padre) FROM componentes"), 10);
  // The LEFT JOIN counts component rows whose product is missing (p.Id IS NULL) as well as
  // components that do not track stock.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM componentes c LEFT JOIN productos p ON p.Plu = c.Hijo "
                  "WHERE p.Id IS NULL OR p.ManejaStock <> 1"),
            0);
  // A kit must hold no stock, and its cost must equal the sum of component cost times quantity;
  // for example two units at 10 and one at 5 give 25.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM productos k WHERE k.Plu IN (SELECT Padre FROM componentes) AND (k.Stock <> 0 "
                  "OR ABS(k.Costo - (SELECT SUM(p.Costo * c.Cantidad) FROM componentes c JOIN productos p "
                  "ON p.Plu = c.Hijo WHERE c.Padre = k.Plu)) > 0.005)"),
            0);

  // Serial units: one code per unit on hand; alternative bar codes besides.
  EXPECT_GT(inDemo("SELECT COUNT(*) FROM productos_codigos WHERE Unico = 1"), 20);
  EXPECT_GT(inDemo("SELECT COUNT(*) FROM productos_codigos WHERE Unico = 0"), 10);
  // The inner join only looks at products with serial codes; each of them must have exactly as
  // many codes with Unico = 1 as units in Stock.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM productos p JOIN (SELECT Plu, COUNT(*) AS Unidades FROM productos_codigos "
                  "WHERE Unico = 1 GROUP BY Plu) s ON s.Plu = p.Plu WHERE s.Unidades <> p.Stock"),
            0);

  // Third parties: NITs with the right check digit, cédulas of digits, cities from the list,
  // credit lines fully available.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM terceros WHERE Categoria = 'Cliente'"), 300);
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM terceros WHERE Categoria = 'Proveedor'"), 50);
  std::vector<std::string> nits = texts("SELECT NumeroIdentificacion FROM terceros WHERE TipoIdentificacion = 'NIT'");
  EXPECT_GT(nits.size(), 50u);
  for (const std::string& nit : nits) EXPECT_TRUE(demo::validNit(nit)) << nit;
  // Identifiers that are not NITs must be either 8 digits or 10 digits starting with 10 or 11.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM terceros WHERE TipoIdentificacion <> 'NIT' AND NumeroIdentificacion NOT REGEXP "
                  "'^([0-9]{8}|1[01][0-9]{8})$'"),
            0);
  const auto& cities = common::cityList();
  std::set<std::string> list(cities.begin(), cities.end());
  for (const std::string& city : texts("SELECT DISTINCT Ciudad FROM terceros")) EXPECT_TRUE(list.count(city)) << city;
  EXPECT_GT(inDemo("SELECT COUNT(*) FROM terceros WHERE Cupo > 0"), 30);
  // No credit may be used yet (CupoDisponible equals Cupo), and only clients may have a credit
  // line.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM terceros WHERE CupoDisponible <> Cupo OR (Cupo > 0 AND Categoria <> 'Cliente')"), 0);

  // Run again: nothing new, and only the new passwords open the doors.
  demo::Outcome again = prepare();
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.database, made.database);
  ASSERT_EQ(again.credentials.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(again.credentials[i].correo, made.credentials[i].correo);
    EXPECT_TRUE(logIn(again.credentials[i])) << again.credentials[i].correo;
    EXPECT_FALSE(logIn(made.credentials[i])) << made.credentials[i].correo;
  }
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM productos"), 2000);
  // 300 clients plus 50 suppliers; nothing was duplicated by the second run.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM terceros"), 350);
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM usuarios"), 3);
}

TEST_F(DemoAccountTest, ItsStockIsExactlyWhatOneRegisteredOpeningEntryPerWarehouseBroughtIn) {
  demo::Outcome made = prepare();
  std::vector<std::string> bodegas = texts("SELECT Nombre FROM bodegas ORDER BY Id");
  ASSERT_EQ(bodegas.size(), 3u);
  EXPECT_EQ(made.products.openingEntries.size(), bodegas.size());

  // One "Inventario inicial" per warehouse, registered in the main branch by the master user.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM entradas_maestro"), 3);
  // Every entry must be registered, be in Principal, belong to the first user and use a concept of
  // document EP that is shown; the query counts any row breaking one of these.
  EXPECT_EQ(demoDatabase()
                ->query("SELECT COUNT(*) FROM entradas_maestro m WHERE m.Estado <> 'Registrada' OR m.Sucursal <> "
                        "'Principal' OR m.Usuario <> :Usuario OR m.Concepto NOT IN (SELECT Nombre FROM conceptos "
                        "WHERE Documento = 'EP' AND Mostrar = 1)")
                .bind("Usuario", identity.usuarios[0].numero)
                .one()[0]
                .integer(),
            0);
  // Grouping the lines by warehouse and keeping groups with one distinct entry number must return
  // all three warehouses, which means one entry each.
  EXPECT_THAT(texts("SELECT Bodega FROM entradas_detalle GROUP BY Bodega HAVING COUNT(DISTINCT Numero) = 1"),
              UnorderedElementsAre(bodegas[0], bodegas[1], bodegas[2]));
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'CREA ENTRADA DE PRODUCTOS'"), 3);

  // Totals as the lines make them, VAT included in the cost.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM entradas_maestro m JOIN (SELECT Numero, SUM(Costo * Cantidad) AS Monto "
                   "FROM entradas_detalle GROUP BY Numero) t ON (t.Numero = m.Numero) WHERE ABS(m.Total - "
                   "ROUND(t.Monto, 2)) > 0.005 OR ABS(m.SubTotal + m.Iva - m.Total) > 0.005 OR m.Iva <= 0"),
            0);

  // Only what the stock rule moves comes in: stock-tracked products that are no kits.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM entradas_detalle d JOIN productos p ON (p.Plu = d.Plu) WHERE p.Tipo NOT IN "
                   "('Producto terminado', 'Producto fabricado', 'Componente venta', 'Ingrediente venta', "
                   "'Producto de alquiler') OR p.Plu IN (SELECT Padre FROM componentes) OR d.Tipo <> p.Tipo OR "
                   "d.Costo <> p.Costo OR d.Nombre <> p.Nombre OR d.Iva <> p.Iva OR d.Cantidad <= 0"),
            0);

  // Every warehouse column and Stock hold exactly the registered lines, nothing else.
  const std::string registered = "SELECT d.Plu, d.Bodega, d.Cantidad FROM entradas_detalle d JOIN entradas_maestro m "
                                 "ON (m.Empresa = d.Empresa AND m.Sucursal = d.Sucursal AND m.Numero = d.Numero) "
                                 "WHERE m.Estado = 'Registrada'";
  for (const std::string& b : bodegas) {
    std::string column = "p." + db::Identifier::checked(b).quoted();
    EXPECT_EQ(demoDatabase()
                  ->query("SELECT COUNT(*) FROM productos p LEFT JOIN (SELECT l.Plu, SUM(l.Cantidad) AS q FROM (" +
                          registered + ") l WHERE l.Bodega = :Bodega GROUP BY l.Plu) e ON (e.Plu = p.Plu) WHERE ABS(" +
                          column + " - COALESCE(e.q, 0)) > 0.001")
                  .bind("Bodega", b)
                  .one()[0]
                  .integer(),
              0)
        << b;
  }
  // Stock is checked the same way against the lines of all warehouses together.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM productos p LEFT JOIN (SELECT l.Plu, SUM(l.Cantidad) AS q FROM (" +
                   registered + ") l GROUP BY l.Plu) e ON (e.Plu = p.Plu) "
                   "WHERE ABS(p.Stock - COALESCE(e.q, 0)) > 0.001"),
            0);
  EXPECT_GT(inDemo("SELECT COUNT(*) FROM entradas_detalle"), 3000);

  // A serial unit came in on a line of its own and carries that entry's mark, so it cannot
  // be entered a second time.
  EXPECT_EQ(inDemo("SELECT COUNT(*) FROM productos_codigos o WHERE o.Unico = 1 AND NOT EXISTS (SELECT 1 FROM "
                   "entradas_detalle d WHERE d.Codigo = o.Codigo AND d.Plu = o.Plu AND d.Cantidad = 1 AND "
                   "o.Entrada = CONCAT('EP-', d.Numero))"),
            0);

  // The entries come before every other dated row of the account.
  std::int64_t datedColumns = 0;
  // Lists every date, datetime and timestamp column in the demo schema except the entry date that
  // the check compares against.
  for (const db::Row& c : demoDatabase()
                              ->query("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                      "TABLE_SCHEMA = DATABASE() AND DATA_TYPE IN ('date', 'datetime', 'timestamp') "
                                      "AND NOT (TABLE_NAME = 'entradas_maestro' AND COLUMN_NAME = 'Fecha')")
                              .all()) {
    std::string table = db::Identifier::checked(c[0].text()).quoted();
    std::string column = db::Identifier::checked(c[1].text()).quoted();
    // Any row dated on or before the latest entry date fails for that table and column.
    EXPECT_EQ(inDemo("SELECT COUNT(*) FROM " + table + " WHERE " + column +
                     " <= (SELECT MAX(Fecha) FROM entradas_maestro)"),
              0)
        << table << "." << column;
    // The boolean adds 1 for each column holding at least one value, so the check below proves
    // that the date check was not run only on empty tables.
    datedColumns += inDemo("SELECT COUNT(" + column + ") FROM " + table) > 0;
  }
  EXPECT_GE(datedColumns, 3);  // third parties, users and the audit trail at least
}

// Every quantity the demo holds is explained by its documents: rebuilding stock from them
// changes nothing.
TEST_F(DemoAccountTest, AReconstructionLeavesEveryQuantityAsTheDemoMadeIt) {
  demo::Outcome made = prepare();
  std::string columns = "Plu, Stock";
  for (const std::string& b : texts("SELECT Nombre FROM bodegas ORDER BY Id"))
    columns += ", " + db::Identifier::checked(b).quoted();
  // The snapshot takes Stock and every warehouse column by PLU, then each serial code's Entrada
  // and Salida, so any movement the reconstruction makes shows up as a changed string.
  auto snapshot = [&] {
    std::vector<std::string> rows;
    for (const db::Row& r : demoDatabase()->query("SELECT " + columns + " FROM productos ORDER BY Plu").all()) {
      std::string row;
      for (std::size_t i = 0; i < r.size(); ++i) row += r[i].text() + "|";
      rows.push_back(row);
    }
    for (const db::Row& r :
         demoDatabase()->query("SELECT Codigo, Entrada, Salida FROM productos_codigos ORDER BY Codigo").all())
      rows.push_back(r[0].text() + "|" + r[1].text() + "|" + r[2].text());
    return rows;
  };
  std::vector<std::string> before = snapshot();

  auto& s = login(made.credentials.front().correo, made.credentials.front().clave);
  ASSERT_TRUE(s.session().loggedIn());
  const common::SessionContext& ctx = common::context(s.session());
  db::Lease c = ctx.company();
  ASSERT_EQ(inventory::reconstruct(*c, inventory::reconstructionScope(ctx, {"Todos", "Todos"})),
            inventory::Reconstruction::Done);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(DemoAccountTest, AFailureHalfWayLeavesNoAccountBehind) {
  // A user number that the login table already holds makes the second user fail.
  identity.usuarios[2].numero = identity.usuarios[0].numero;
  // prepareDemo must throw rather than return a partial Outcome.
  EXPECT_ANY_THROW(prepare());
  // The lease for "" is used to search information_schema for the company schema, which must not
  // exist after the failure.
  EXPECT_EQ(site->pool->borrow("")
                ->query("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :Base")
                .bind("Base", server::companyDatabaseName(identity.razonSocial))
                .one()[0]
                .integer(),
            0);
  // The manager database must not keep the first user, although that user was created before the
  // failing one.
  EXPECT_FALSE(site->pool->borrow("manager")
                   ->query("SELECT Id FROM usuarios WHERE CorreoElectronico = :Correo")
                   .bind("Correo", identity.usuarios[0].correo)
                   .optional());
  // No per-NIT report folder may be left under Reports either.
  EXPECT_FALSE(std::filesystem::exists(folder / "Reports" / identity.nit));
}
