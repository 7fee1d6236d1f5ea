#include "common/TSearchForm.h"

#include <gmock/gmock.h>

#include <functional>

#include "common/date_text.h"
#include "common/search_targets.h"
#include "masterdata/TListadoBodegasForm.h"
#include "masterdata/TListadoProductosForm.h"
#include "masterdata/TListadoTercerosForm.h"
#include "server/TListadoUsuariosForm.h"
#include "server/shell_fixture.h"

using testing::ElementsAre;

namespace {

TEST(BarcodeMarkers, AreRemovedIgnoringCaseAndOtherTextIsKept) {
  struct Case {
    const char* scanned;
    const char* cleaned;
  };
  for (const Case& c : {Case{"0(EMP)(SUC)(NUM)(DOC)FV00045", "00045"}, Case{"(doc)fv123", "123"},
                        Case{"(Doc)Ig7(nUm)", "7"}, Case{"P(NUM)(NUM)1", "P1"}, Case{"(DOC)XX12", "(DOC)XX12"},
                        Case{"(EMP)1", "(EMP)1"}, Case{"Arroz Diana", "Arroz Diana"}, Case{"", ""}})
    EXPECT_EQ(common::withoutBarcodeMarkers(c.scanned), c.cleaned) << c.scanned;
}

class SearchDialogTest : public ShellTest {
 protected:
  SearchDialogTest() {
    db().runScript(
        "INSERT INTO productos (Plu, Nombre, Marca) VALUES ('P1', 'Arroz Diana 500 g', 'Diana'), "
        "('P2', 'Aceite Premier 1 L', 'Premier'), ('P3', 'Panela La Sabrosa', '');"
        "INSERT INTO productos_codigos (Plu, Codigo) VALUES ('P3', 'ZX-7001'), ('P3', 'ZX-7002');"
        "INSERT INTO bodegas (Nombre, Empresa) VALUES ('Norte', 'Comercial Andina'), ('Sur', 'Comercial Andina');"
        "INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, Ciudad) VALUES "
        "('Cliente', '800100', 'Tienda El Vecino', 'CALI - Valle del Cauca'), "
        "('Cliente', '800101', 'Almacen La Esquina', 'PASTO - Narino'), "
        "('Proveedor', '900200', 'Distribuidora Andes', 'CALI - Valle del Cauca'), "
        "('Proveedor', '900201', 'Molinos del Sur', 'NEIVA - Huila');");
    addUser({.numero = id("2"), .nombre = "Eva Ruiz", .correo = correo("2")});
  }
  ui::test::FormDriver dialog(ui::test::TestSession& s) { return s.form("TSearchForm"); }
};

// Each listing: the dialog it opens, a text that finds one row, and a text that finds none.
struct Listing {
  const char* name;
  std::function<ui::test::FormDriver(ui::test::TestSession&)> open;
  const char* grid;
  const char* button;
  const char* caption;
  const char* hit;
  const char* field;
  const char* expected;
  const char* miss;
};

template <class Form>
ui::test::FormDriver openList(ui::test::TestSession& s) {
  auto f = s.open<Form>();
  s.runDueTimers();
  return f;
}

std::function<ui::test::FormDriver(ui::test::TestSession&)> thirdParties(const char* rol) {
  return [rol](ui::test::TestSession& s) {
    s.perform([&] { s.session().form<TListadoTercerosForm>().abrir(rol); });
    s.runDueTimers();
    return s.form("TListadoTercerosForm");
  };
}

TEST_F(SearchDialogTest, EachListingShowsWhatMatchesAndComesBackWhenNothingDoes) {
  const Listing listings[] = {
      {"users", openList<TListadoUsuariosForm>, "gUsuarios", "bBuscar", "Buscar un usuario", "eva", "Nombre",
       "Eva Ruiz", "Zuleta"},
      {"products", openList<TListadoProductosForm>, "gProductos", "botonBuscar", "Buscar un producto", "premier",
       "Plu", "P2", "Zanahoria"},
      {"warehouses", openList<TListadoBodegasForm>, "gBodegas", "bBuscar", "Buscar una bodega", "nort", "Nombre",
       "Norte", "Oriente"},
      // Customers are not found in the supplier list, nor suppliers in the customer list.
      {"suppliers", thirdParties("Proveedor"), "gTerceros", "botonBuscar", "Buscar un proveedor", "huila",
       "NumeroIdentificacion", "900201", "Vecino"},
      {"customers", thirdParties("Cliente"), "gTerceros", "botonBuscar", "Buscar un cliente", "800100",
       "Nombre", "Tienda El Vecino", "Andes"},
  };
  auto& s = loginMaster();
  for (const Listing& l : listings) {
    auto f = l.open(s);
    std::size_t all = f.grid(l.grid).rowCount();
    ASSERT_GT(all, 1u) << l.name;
    f.click(l.button);
    auto d = dialog(s);
    ASSERT_TRUE(d.visible()) << l.name;
    EXPECT_EQ(d.caption(), l.caption) << l.name;
    EXPECT_EQ(s.focused(), "TSearchForm.eBuscar") << l.name;
    d.type("eBuscar", l.hit);
    d.click("bBuscar");
    ASSERT_EQ(f.grid(l.grid).rowCount(), 1u) << l.name;
    EXPECT_EQ(f.grid(l.grid).text(0, l.field), l.expected) << l.name;
    s.clearMessages();
    d.type("eBuscar", l.miss);
    d.click("bBuscar");
    EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos.")) << l.name;
    EXPECT_EQ(f.grid(l.grid).rowCount(), all) << l.name;
    d.press(ui::Key::Esc);
    EXPECT_FALSE(d.visible()) << l.name;
    f.close();
  }
}

TEST_F(SearchDialogTest, TheHomeKeyOpensTheDialogOfEachListing) {
  auto& s = loginMaster();
  const std::pair<std::function<ui::test::FormDriver(ui::test::TestSession&)>, const char*> listings[] = {
      {openList<TListadoUsuariosForm>, "Buscar un usuario"},
      {openList<TListadoProductosForm>, "Buscar un producto"},
      {openList<TListadoBodegasForm>, "Buscar una bodega"},
      {thirdParties("Proveedor"), "Buscar un proveedor"}};
  for (const auto& [open, caption] : listings) {
    auto f = open(s);
    f.press(ui::Key::Home);
    EXPECT_TRUE(dialog(s).visible()) << caption;
    EXPECT_EQ(dialog(s).caption(), caption);
    dialog(s).press(ui::Key::Esc);
    f.close();
  }
}

TEST_F(SearchDialogTest, AnExtraCodeFindsItsProductOnceAndAnEmptyBarCodeHidesNothing) {
  auto& s = loginMaster();
  auto f = openList<TListadoProductosForm>(s);
  f.click("botonBuscar");
  auto d = dialog(s);
  // Both extra codes of P3 match.
  d.type("eBuscar", "zx-700");
  d.click("bBuscar");
  ASSERT_EQ(f.grid("gProductos").rowCount(), 1u);
  EXPECT_EQ(f.grid("gProductos").text(0, "Plu"), "P3");
  // P1 has neither bar code nor reference (both NULL).
  d.type("eBuscar", "diana");
  d.click("bBuscar");
  ASSERT_EQ(f.grid("gProductos").rowCount(), 1u);
  EXPECT_EQ(f.grid("gProductos").text(0, "Plu"), "P1");
}

TEST_F(SearchDialogTest, AScannedTextLosesItsMarkersAndEliminarShowsEverything) {
  auto& s = loginMaster();
  auto f = openList<TListadoProductosForm>(s);
  f.click("botonBuscar");
  auto d = dialog(s);
  d.type("eBuscar", "(doc)FV(NUM)Premier");
  d.click("bBuscar");
  EXPECT_EQ(d.text("eBuscar"), "Premier");
  ASSERT_EQ(f.grid("gProductos").rowCount(), 1u);
  // The filter stays when the list is read again.
  d.press(ui::Key::Esc);
  f.click("bActualizar");
  EXPECT_EQ(f.grid("gProductos").rowCount(), 1u);
  f.click("botonBuscar");
  d.click("bEliminar");
  EXPECT_EQ(d.text("eBuscar"), "");
  EXPECT_EQ(f.grid("gProductos").rowCount(), 3u);
  EXPECT_THAT(s.messages(), ElementsAre());
}

TEST_F(SearchDialogTest, AListOpenedAgainFromTheMenuStartsWithoutTheSearch) {
  auto& s = loginMaster();
  auto f = openList<TListadoUsuariosForm>(s);
  f.click("bBuscar");
  dialog(s).type("eBuscar", "eva");
  dialog(s).click("bBuscar");
  ASSERT_EQ(f.grid("gUsuarios").rowCount(), 1u);
  dialog(s).press(ui::Key::Esc);
  f.close();
  f = openList<TListadoUsuariosForm>(s);
  EXPECT_EQ(f.grid("gUsuarios").rowCount(), 2u);
}

TEST_F(SearchDialogTest, TheDateGroupStartsHiddenAndOpensOnToday) {
  auto& s = loginMaster();
  auto f = openList<TListadoProductosForm>(s);
  f.click("botonBuscar");
  auto d = dialog(s);
  std::chrono::sys_days hoy{common::today()};
  EXPECT_FALSE(d.visible("grupoFecha"));
  EXPECT_EQ(d.widget<ui::DateBox>("dDesde").text(), ui::formatDate(hoy - std::chrono::days(5000)));
  EXPECT_EQ(d.widget<ui::DateBox>("dHasta").text(), ui::formatDate(hoy));
  d.click("bFechas");
  EXPECT_TRUE(d.visible("grupoFecha"));
  EXPECT_EQ(d.form().height(), 260);
  EXPECT_EQ(d.widget<ui::DateBox>("dDesde").text(), ui::formatDate(hoy));
  EXPECT_EQ(d.widget<ui::DateBox>("dHasta").text(), ui::formatDate(hoy));
  // Products have no date: the range does not narrow them.
  d.type("eBuscar", "a");
  d.click("bBuscar");
  EXPECT_EQ(f.grid("gProductos").rowCount(), 3u);
}

}  // namespace
