/*
 * Drives the product list form: its grid, its warehouse and cost columns, deletion, permission
 * checks, the quick search and the hand-off to the product editor. Each test seeds rows through
 * the products fixture, then opens the list with list(), which runs due timers so the grid is
 * loaded. It then reads grid cells or clicks buttons. Session messages and questions are shared
 * across steps, so they are cleared before a checked step.
 */
#include "common/permissions.h"
#include "masterdata/TListadoProductosForm.h"
#include "products_fixture.h"

using testing::ElementsAre;
using testing::StartsWith;

namespace {

class ProductListTest : public ProductsTest {
 protected:
  ui::test::FormDriver list(ui::test::TestSession& s) {
    auto f = s.open<TListadoProductosForm>();
    s.runDueTimers();
    return f;
  }
  // Returns false when no grid column is bound to the field, so a missing column counts as hidden.
  static bool columnVisible(ui::test::FormDriver& f, const std::string& field) {
    for (const ui::Column& c : f.grid("gProductos").widget().columns())
      if (c.field == field) return c.visible;
    return false;
  }
};

TEST_F(ProductListTest, ShowsTheProductsWithOneColumnPerWarehouse) {
  // Each warehouse row matches a productos column of the same name. The list shows one grid column
  // per warehouse, with 2.5 shown as "2,50".
  db().runScript("INSERT INTO bodegas (Nombre, Empresa) VALUES ('Norte', 'Comercial Andina'), "
                 "('Sur', 'Comercial Andina');"
                 "ALTER TABLE productos ADD COLUMN Norte DOUBLE(100,2) DEFAULT 0, "
                 "ADD COLUMN Sur DOUBLE(100,2) DEFAULT 0;");
  addProduct("P1", "Arroz Diana 500 g");
  addProduct("P2", "Aceite Premier 1 L");
  db().query("UPDATE productos SET Norte = 4, Sur = 2.5, Stock = 6.5 WHERE Plu = 'P2'").execute();
  auto& s = loginMaster();
  auto f = list(s);
  EXPECT_EQ(f.caption(), "Administración de productos y servicios");
  auto grid = f.grid("gProductos");
  ASSERT_EQ(grid.rowCount(), 2u);
  EXPECT_EQ(grid.text(1, "Nombre"), "Aceite Premier 1 L");
  EXPECT_EQ(grid.text(1, "Sur"), "2,50");
  EXPECT_TRUE(columnVisible(f, "Norte"));
  EXPECT_TRUE(columnVisible(f, "Costo"));
  // Sorting by name puts Aceite before Arroz, so P2 moves to the first row.
  grid.sort("Nombre");
  EXPECT_EQ(grid.text(0, "Plu"), "P2");
}

TEST_F(ProductListTest, ALongCatalogueIsCountedInFull) {
  db().query("INSERT INTO productos (Plu, Nombre) SELECT CONCAT('P', seq), CONCAT('Producto ', seq) "
             "FROM seq_1_to_1500").execute();
  auto& s = loginMaster();
  auto f = list(s);
  s.runDueTimers();
  // Timers are run once more before counting. All 1500 rows must then be in the grid, with P1500
  // last.
  EXPECT_EQ(f.grid("gProductos").rowCount(), 1500u);
  EXPECT_EQ(f.grid("gProductos").text(1499, "Plu"), "P1500");
}

TEST_F(ProductListTest, TheCostIsHiddenWithoutTheEditPermission) {
  addProduct("P1", "Arroz");
  // Without the edit permission the cost column is hidden, while the public price stays visible.
  auto& s = loginWithout({perm::EditarProductos});
  auto f = list(s);
  EXPECT_FALSE(columnVisible(f, "Costo"));
  EXPECT_TRUE(columnVisible(f, "PrecioPublico"));
}

TEST_F(ProductListTest, DeletingAsksFirstAndWritesItsAuditRow) {
  addProduct("P1", "Arroz");
  addProduct("P2", "Aceite");
  db().query("INSERT INTO productos_codigos (Plu, Codigo) VALUES ('P2', 'X-2')").execute();
  auto& s = loginMaster();
  auto f = list(s);
  f.grid("gProductos").select(1);
  // Declining the question deletes nothing. Accepting deletes P2 but keeps its extra-code row,
  // writes one audit row and removes the row from the grid.
  f.click("botonEliminar");
  EXPECT_EQ(s.question().value_or(""),
            "CONFIRMACIÓN: Desea eliminar el producto Aceite?, esto eliminará de forma definitiva los datos de este "
            "producto y será irreversible.");
  s.answer(false);
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos"), 2);
  f.click("botonEliminar");
  s.answer(true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos WHERE Plu = 'P2'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos_codigos"), 1);  // codes stay
  EXPECT_THAT(audit(), ElementsAre("ELIMINA PRODUCTO P2-Aceite"));
  EXPECT_EQ(f.grid("gProductos").rowCount(), 1u);
}

TEST_F(ProductListTest, EachGuardedActionIsRefusedWithoutItsPermission) {
  struct Case {
    int permission;
    const char* button;
  };
  addProduct("P1", "Arroz");
  // The user lacks all five permissions. Each button gives the refusal message and asks nothing,
  // no product is deleted and no editor is opened.
  auto& s = loginWithout({perm::VerCrearProductos, perm::ImportarProductos, perm::EditarProductos,
                          perm::EliminarProductos, perm::VerInformesProductos});
  auto f = list(s);
  for (const Case& c : {Case{perm::VerCrearProductos, "botonNuevo"}, Case{perm::EditarProductos, "botonEditar"},
                        Case{perm::EliminarProductos, "botonEliminar"}, Case{perm::ImportarProductos, "bImportar"},
                        Case{perm::VerInformesProductos, "bInformes"}}) {
    s.clearMessages();
    f.click(c.button);
    EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal))) << c.button;
    EXPECT_FALSE(s.question()) << c.button;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos"), 1);
  EXPECT_FALSE(s.session().findForm("TFormularioProductosForm"));
}

TEST_F(ProductListTest, ImportingIsAnnouncedForALaterVersion) {
  auto& s = loginMaster();
  auto f = list(s);
  // Import only shows a notice and writes no audit row.
  for (const char* button : {"bImportar"}) {
    s.clearMessages();
    f.click(button);
    EXPECT_THAT(s.messages(), ElementsAre("INFORMACIÓN: Esta opción estará disponible en una próxima versión."))
        << button;
  }
  EXPECT_THAT(audit(), ElementsAre());
}

TEST_F(ProductListTest, TheQuickSearchNarrowsTheListAndRefreshShowsNewRows) {
  addProduct("P1", "Arroz Diana");
  addProduct("P2", "Aceite Premier");
  auto& s = loginMaster();
  auto f = list(s);
  f.click("botonBuscar");
  auto d = s.form("TSearchForm");
  // The search matches "premier" against "Aceite Premier" regardless of case. An empty search
  // shows every product again, and Esc closes the dialog.
  d.type("eBuscar", "premier");
  d.press("eBuscar", ui::Key::Enter);
  ASSERT_EQ(f.grid("gProductos").rowCount(), 1u);
  EXPECT_EQ(f.grid("gProductos").text(0, "Plu"), "P2");
  d.type("eBuscar", "");
  d.press("eBuscar", ui::Key::Enter);
  d.press(ui::Key::Esc);
  // A row added meanwhile appears only after the refresh button reloads the list.
  addProduct("P3", "Azucar");
  EXPECT_EQ(f.grid("gProductos").rowCount(), 2u);
  f.click("bActualizar");
  EXPECT_EQ(f.grid("gProductos").rowCount(), 3u);
}

TEST_F(ProductListTest, EditingOpensTheEditorOnTheSelectedProduct) {
  addProduct("P1", "Arroz");
  addProduct("P2", "Aceite");
  auto& s = loginMaster();
  auto f = list(s);
  // Double-clicking the second row opens the editor in edit mode on P2 once due timers run.
  f.grid("gProductos").doubleClick(1);
  s.runDueTimers();
  auto e = s.form("TFormularioProductosForm");
  EXPECT_EQ(e.text("kTitulo"), "Editar producto");
  EXPECT_EQ(e.text("ePlu"), "P2");
  EXPECT_EQ(e.text("eNombre"), "Aceite");
}

TEST_F(ProductListTest, AProductCreatedFromTheListAppearsInIt) {
  addProduct("P1", "Arroz");
  auto& s = loginMaster();
  auto f = list(s);
  f.click("botonNuevo");
  s.runDueTimers();
  auto e = s.form("TFormularioProductosForm");
  EXPECT_EQ(e.text("kTitulo"), "Crear nuevo producto");
  e.pick("cTipo", "Servicio");
  e.type("ePlu", "P2");
  e.type("eNombre", "Instalacion");
  // The product is saved without leaving its boxes, and the list then shows it as its second row.
  e.click("bGuardar");
  ASSERT_EQ(f.grid("gProductos").rowCount(), 2u);
  EXPECT_EQ(f.grid("gProductos").text(1, "Nombre"), "Instalacion");
}

}  // namespace
