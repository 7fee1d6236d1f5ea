/*
 * Exercises the listing exports of the products, users and third parties screens through
 * ExportTest. Each test opens a listing, exports it, reads the file back and compares it with the
 * grid. Columns come from printing::columnasExportables, and rows follow the grid's current sort
 * and search. Every export adds one EXPORTA audit row. The tests also cover an empty list, row
 * limits set through printing::exportLimits, exports without password text, and the file name for
 * each third-party role.
 */
#include <algorithm>

#include "common/TSearchForm.h"
#include "common/permissions.h"
#include "export_fixture.h"
#include "masterdata/TListadoProductosForm.h"
#include "masterdata/TListadoTercerosForm.h"
#include "server/TListadoUsuariosForm.h"

using printing::FormatoHoja;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

TEST_F(ExportTest, TheProductListWritesItsShownColumnsAndRowsInBothFormats) {
  addProduct("P1", "Arroz Diana", 1000);
  addProduct("P2", "Ñandú año", 70000.5);
  addProduct("P3", "Aceite", 5);
  struct Case {
    std::string suffix;
    std::initializer_list<int> without;
    bool costo;
  };
  // The second clerk lacks EditarProductos, and its export must leave out the Costo column.
  for (const Case& c : {Case{"2", {}, true}, Case{"3", {perm::EditarProductos}, false}}) {
    auto& s = clerk(c.without, c.suffix);
    auto f = s.open<TListadoProductosForm>();
    s.runDueTimers();
    auto grid = f.grid("gProductos");
    // Sorting the grid before exporting checks that the file keeps the user's order.
    f.grid("gProductos").sort("Nombre", true);  // the file follows the user's order

    auto x = exportar(s, f, FormatoHoja::Xls);
    EXPECT_EQ(x.nombre, nit() + "-Productos.xls");
    // The stored file sits in the account's download folder under a name without the NIT; only the
    // offered name carries it.
    EXPECT_EQ(x.archivo.parent_path(), carpeta(s));
    EXPECT_EQ(x.archivo.string().find(nit()), std::string::npos);
    auto filas = vq::test::readXls(x.archivo)["rows"];
    std::vector<std::string> campos;
    // The expected header is the list of fields columnasExportables gives for this grid.
    for (const auto& column : printing::columnasExportables(grid.widget())) campos.push_back(column.field);
    EXPECT_EQ(textos(filas[0]), campos) << c.suffix;
    EXPECT_EQ(std::count(campos.begin(), campos.end(), "Costo"), c.costo ? 1 : 0) << c.suffix;
    ASSERT_EQ(filas.size(), grid.rowCount() + 1) << c.suffix;
    // Each data row's first cell is the Plu of the grid row at the same place.
    for (std::size_t i = 0; i < grid.rowCount(); ++i) EXPECT_EQ(filas[i + 1][0], grid.text(i, "Plu")) << i;
    // The fourth cell of the first row holds the non-ASCII name, which checks the sort and the
    // text encoding together.
    EXPECT_EQ(filas[1][3], "Ñandú año");

    x = exportar(s, f, FormatoHoja::Xlsx);
    EXPECT_EQ(x.nombre, nit() + "-Productos.xlsx");
    auto libro = vq::test::readXlsx(x.archivo);
    // The .xlsx freezes the header row, and its header shows display titles in bold.
    EXPECT_EQ(libro["freeze"], "A2");
    auto& encabezado = libro["rows"][0];
    EXPECT_EQ(encabezado[0]["v"], "Código Plu");
    EXPECT_TRUE(encabezado[0]["b"]);
    // precio starts at size(), so the ASSERT below fails if no PrecioPublico field is exported.
    std::size_t precio = campos.size();
    for (std::size_t k = 0; k < campos.size(); ++k)
      if (campos[k] == "PrecioPublico") precio = k;
    ASSERT_LT(precio, campos.size());
    EXPECT_EQ(encabezado[precio]["v"], "Precio Venta");
    // addProduct sets PrecioPublico to twice the cost, so 140001 is 70000.5 x 2, product P2.
    EXPECT_EQ(libro["rows"][1][precio]["v"], 140001.0);
    EXPECT_EQ(libro["rows"][1][precio]["f"], "$#,##0.00");
    EXPECT_EQ(libro["rows"].size(), grid.rowCount() + 1);
  }
  // Two clerks times two formats give four audit rows.
  EXPECT_THAT(auditoria(), ElementsAre("EXPORTA PRODUCTOS A EXCEL|PRODUCTOS|VARIOS", "EXPORTA PRODUCTOS A EXCEL|PRODUCTOS|VARIOS",
                                       "EXPORTA PRODUCTOS A EXCEL|PRODUCTOS|VARIOS", "EXPORTA PRODUCTOS A EXCEL|PRODUCTOS|VARIOS"));
}

TEST_F(ExportTest, AnEmptyListWritesItsHeaderOnlyAndTheRowLimitIsASetting) {
  auto& s = clerk({}, "2");
  auto f = s.open<TListadoProductosForm>();
  s.runDueTimers();
  // With no products, each format still writes its header row.
  EXPECT_EQ(vq::test::readXls(exportar(s, f, FormatoHoja::Xls).archivo)["rows"].size(), 1u);
  EXPECT_EQ(vq::test::readXlsx(exportar(s, f, FormatoHoja::Xlsx).archivo)["rows"].size(), 1u);

  for (int i = 0; i < 5; ++i) addProduct("P" + std::to_string(i), "Producto", 1);
  // Limits of 3 rows for .xls and 2 for .xlsx; they are reset before the checks so later tests get
  // the defaults.
  printing::exportLimits() = {.filasXls = 3, .filasXlsx = 2};
  f.click("bActualizar");
  auto xls = vq::test::readXls(exportar(s, f, FormatoHoja::Xls).archivo)["rows"];
  auto xlsx = vq::test::readXlsx(exportar(s, f, FormatoHoja::Xlsx).archivo)["rows"];
  printing::exportLimits() = {};
  // 3 rows plus the header for .xls, 2 plus the header for .xlsx.
  EXPECT_EQ(xls.size(), 4u);
  EXPECT_EQ(xlsx.size(), 3u);
}

TEST_F(ExportTest, TheUserListNeverWritesPasswordsAndExportsWhatTheSearchLeft) {
  addUser({.numero = id("2"), .nombre = "Bruno Díaz", .correo = correo("2")});
  addUser({.numero = id("3"), .nombre = "Carla Ñúñez", .correo = correo("3")});
  // Every user gets the same Alta date, read back in the .xlsx below.
  db().runScript("UPDATE usuarios SET Alta = '2026-12-15'");
  auto& s = loginMaster();
  auto f = s.open<TListadoUsuariosForm>();
  s.runDueTimers();
  auto todos = exportar(s, f, FormatoHoja::Xls);
  EXPECT_EQ(todos.nombre, nit() + "-Listado usuarios.xls");
  auto filas = vq::test::readXls(todos.archivo)["rows"];
  EXPECT_EQ(filas.size(), f.grid("gUsuarios").rowCount() + 1);
  // The header has no Clave column, and the file bytes hold no $argon2 text.
  EXPECT_THAT(textos(filas[0]), Not(Contains("Clave")));
  EXPECT_EQ(vq::test::fileBytes(todos.archivo).find("$argon2"), std::string::npos);

  f.click("bBuscar");
  auto d = s.form("TSearchForm");
  d.type("eBuscar", "carla");
  d.press("eBuscar", ui::Key::Enter);
  // Enter searches for carla and Esc closes the dialog, leaving one row in the grid.
  d.press(ui::Key::Esc);
  ASSERT_EQ(f.grid("gUsuarios").rowCount(), 1u);
  auto libro = vq::test::readXlsx(exportar(s, f, FormatoHoja::Xlsx).archivo);
  ASSERT_EQ(libro["rows"].size(), 2u);
  EXPECT_EQ(libro["rows"][1][1]["v"], "Carla Ñúñez");
  auto& alta = libro["rows"][1].back();
  // The last cell is the Alta date as an ISO timestamp with a dd/mm/yyyy display format.
  EXPECT_EQ(alta["v"], "2026-12-15T00:00:00");
  EXPECT_EQ(alta["f"], "dd/mm/yyyy");
  EXPECT_EQ(vq::test::fileBytes(todos.archivo).find("$argon2"), std::string::npos);
  EXPECT_THAT(auditoria(), ElementsAre("EXPORTA USUARIOS A EXCEL|USUARIOS|VARIOS", "EXPORTA USUARIOS A EXCEL|USUARIOS|VARIOS"));
}

TEST_F(ExportTest, EachThirdPartyListExportsUnderItsRole) {
  db().runScript("INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, Cupo) VALUES "
                 "('Proveedor', '900', 'Distribuidora Ñandú', 2500000), ('Cliente', '800', 'Tienda La 14', 0)");
  auto& s = loginMaster();
  struct Case {
    std::string rol, nombre, auditoria, tercero;
  };
  // The file name and the audit texts add "es" to the role, giving Clientees.
  for (const Case& c : {Case{"Proveedor", "-Proveedores.xls", "EXPORTA PROVEEDORES A EXCEL|PROVEEDORES|VARIOS",
                             "Distribuidora Ñandú"},
                        Case{"Cliente", "-Clientees.xls", "EXPORTA CLIENTEES A EXCEL|CLIENTEES|VARIOS", "Tienda La 14"}}) {
    s.perform([&] { s.session().form<TListadoTercerosForm>().abrir(c.rol); });
    s.runDueTimers();
    auto f = s.form("TListadoTercerosForm");
    auto x = exportar(s, f, FormatoHoja::Xls);
    EXPECT_EQ(x.nombre, nit() + c.nombre);
    auto filas = vq::test::readXls(x.archivo)["rows"];
    ASSERT_EQ(filas.size(), f.grid("gTerceros").rowCount() + 1) << c.rol;
    std::vector<std::string> nombres;
    // Column 3 holds the third party's name.
    for (const auto& fila : filas) nombres.push_back(fila[3]);
    EXPECT_THAT(nombres, Contains(c.tercero)) << c.rol;
    // The newest audit row must be the one this role's export wrote.
    EXPECT_EQ(auditoria().back(), c.auditoria);
  }
}

}  // namespace
