/*
 * Tests the search dialog TSearchForm, both driven directly and through the listings that open it.
 * The fixture seeds products with extra codes, two warehouses, customers and suppliers, one extra
 * user, and four headers in every movement table that differ by branch, company, state, date and
 * maker. The search helper opens the dialog on a target with a callback that runs
 * common::searchRows on the filter it receives, types a text, presses Buscar and then Esc, and
 * reports the chosen field of the rows found. The later tests open real listings and check the
 * grid, the caption, the focus, the messages and the date group instead.
 */
#include "common/TSearchForm.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "common/date_text.h"
#include "common/search_targets.h"
#include "masterdata/TListadoBodegasForm.h"
#include "masterdata/TListadoProductosForm.h"
#include "masterdata/TListadoTercerosForm.h"
#include "inventory/TListadoAjustesForm.h"
#include "inventory/TListadoEntradasForm.h"
#include "inventory/TListadoSalidasForm.h"
#include "inventory/TListadoTrasladosForm.h"
#include "server/TListadoUsuariosForm.h"
#include "server/shell_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The expected values fix the exact outputs. They cover markers that repeat or come in any letter
// case, and inputs that come back whole, such as "(DOC)XX12", a lone "(EMP)1", plain text and the
// empty string.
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
    // Every movement table gets the same four headers numbered 11 to 14, so one text made of a
    // mark and a number, such as "EP-12", can be checked on every target.
    for (const char* tabla : {"entradas_maestro", "salidas_maestro", "ajustes_maestro", "traslados_maestro"})
      movements(tabla, "Concepto");
    movements("devoluciones_maestro", "Concepto");
    // Documents keep their type in Documento rather than in a concept, so movements writes 'FV'
    // there.
    movements("documentos_maestro", "Documento");
    // Return 11 is crossed with FV 77, which the "fv-77" case finds. Document RV 15 is of another
    // type and FV 16 is still Iniciada, and the FV searches expect neither of them.
    db().runScript(
        "UPDATE devoluciones_maestro SET TipoDocumentoCruce = 'FV', NumeroDocumentoCruce = 77 WHERE Numero = 11;"
        "INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha) VALUES "
        "('Registrada', 'Comercial Andina', 'Principal', 'RV', 15, CURDATE()), "
        "('Iniciada', 'Comercial Andina', 'Principal', 'FV', 16, CURDATE());");
  }
  // Four headers: 11 of the current branch made by Eva, 12 of another branch, 13 of another
  // company, 14 of the current branch forty days ago. `extra` is the table's Concepto, or its
  // Documento (then "FV").
  void movements(const std::string& tabla, const std::string& extra) {
    // Documento takes the FV type. Any other column gets a concept text, which "mayorista" then
    // matches on all four headers.
    std::string valor = extra == "Documento" ? "'FV'" : "'Compra mayorista'";
    // Only header 11 carries the fixture's user as maker, bound through :Eva. The others have an
    // empty user, so a search for that user's name finds 11 alone.
    db().query("INSERT INTO " + tabla + " (Estado, Empresa, Sucursal, Numero, Fecha, Usuario, " + extra +
               ") VALUES ('Registrada', 'Comercial Andina', 'Principal', 11, CURDATE(), :Eva, " + valor +
               "), ('Registrada', 'Comercial Andina', 'Centro', 12, CURDATE(), '', " + valor +
               "), ('Registrada', 'Otra SAS', 'Principal', 13, CURDATE(), '', " + valor +
               "), ('Anulada', 'Comercial Andina', 'Principal', 14, CURDATE() - INTERVAL 40 DAY, '', " + valor +
               ")")
        .bind("Eva", id("2"))
        .execute();
  }
  ui::test::FormDriver dialog(ui::test::TestSession& s) { return s.form("TSearchForm"); }

  // Opens the dialog on a target as a listing does and searches `text`: the `field` of every
  // row shown, or nullopt when the listing went back to its own rows.
  std::optional<std::set<std::string>> search(ui::test::TestSession& s, const std::string& target,
                                              const std::string& documento, const std::string& text,
                                              const std::string& field, bool today = false) {
    std::optional<std::set<std::string>> shown;
    s.perform([&] {
      // The callback gets no filter when the listing goes back to its own rows, and it returns
      // whether the filter found anything. A miss returns false and the tests expect shown to end
      // as nullopt, while a hit is still a set after Esc. The last argument passes the document
      // type first.
      s.session().form<TSearchForm>().abrir(target, "Buscar", [&](const std::optional<common::SearchFilter>& filtro) {
        shown.reset();
        if (!filtro) return true;
        shown.emplace();
        // Collects the field's text of each row found; as a set, the order of the rows does not
        // matter.
        for (const db::Row& r : common::searchRows(db(), *filtro).rows) shown->insert(r.text(field));
        return !shown->empty();
      }, {documento, "", ""});
    });
    auto d = dialog(s);
    // bFechas opens the date group with both ends on today, so rows dated earlier drop out.
    if (today) d.click("bFechas");
    d.type("eBuscar", text);
    d.click("bBuscar");
    d.press(ui::Key::Esc);
    return shown;
  }
  // Adds a user bound to one company and branch, where "Todas" stands for every branch of that
  // company, and logs in as that user.
  ui::test::TestSession& bound(const std::string& suffix, const std::string& empresa, const std::string& sucursal) {
    addUser({.numero = id(suffix), .correo = correo(suffix), .empresa = empresa, .sucursal = sucursal});
    return login(correo(suffix), "Clave-1");
  }
};

using Set = std::set<std::string>;

// The movement documents, the returns and the documents of one type: bound and dated.
struct BoundTarget {
  const char* target;
  const char* documento;
  const char* mark;
};
// The mark is the prefix that comes before a header number, as in "EP-12". Documentos is opened on
// FV and uses the document type as its mark.
constexpr BoundTarget kBound[] = {{"Entradas", "", "EP"},     {"Salidas", "", "SP"},
                                  {"Ajustes", "", "AJ"},      {"Traslados", "", "TR"},
                                  {"Devoluciones", "", "DV"}, {"Documentos", "FV", "FV"}};

// Each case must find exactly its set with no message. The miss "Zuleta" must show the no-data
// error and leave the listing on its own rows, which shows up here as nullopt.
TEST_F(SearchDialogTest, EveryTargetFindsWhatMatchesAndSaysSoWhenNothingDoes) {
  struct Case {
    std::string target;
    std::string documento;
    std::string hit;
    std::string field;
    Set expected;
  };
  std::vector<Case> cases = {{"Usuarios", "", "eva", "Nombre", {"Eva Ruiz"}},
                             {"Productos", "", "premier", "Plu", {"P2"}},
                             {"Bodegas", "", "nort", "Nombre", {"Norte"}},
                             {"Proveedor", "", "huila", "NumeroIdentificacion", {"900201"}},
                             {"Cliente", "", "800100", "NumeroIdentificacion", {"800100"}},
                             // The mark, the state, the concept and the maker's name are searched.
                             {"Entradas", "", "mayorista", "Numero", {"11", "12", "13", "14"}},
                             {"Devoluciones", "", "fv-77", "Numero", {"11"}},
                             // Neither another type nor a number left "Iniciada".
                             {"Documentos", "FV", "FV-1", "Numero", {"11", "12", "13", "14"}}};
  // Each dated target gets three more cases: its mark with a number finds only that header, the
  // state "anulada" finds header 14, and the maker's name finds header 11.
  for (const BoundTarget& b : kBound) {
    cases.push_back({b.target, b.documento, std::string(b.mark) + "-12", "Numero", {"12"}});
    cases.push_back({b.target, b.documento, "anulada", "Numero", {"14"}});
    cases.push_back({b.target, b.documento, "eva", "Numero", {"11"}});
  }
  // The master login sees every company and branch, so the hits above include header 13 of the
  // other company.
  auto& s = loginMaster();
  for (const Case& c : cases) {
    s.clearMessages();
    EXPECT_EQ(search(s, c.target, c.documento, c.hit, c.field), c.expected) << c.target << " " << c.hit;
    EXPECT_THAT(s.messages(), IsEmpty()) << c.target;
    EXPECT_EQ(search(s, c.target, c.documento, "Zuleta", c.field), std::nullopt) << c.target;
    EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos.")) << c.target;
  }
}

// Three logins: one bound to the company with every branch, one bound to branch Principal, and the
// master. The prefix mark-1 matches all four headers, so only the binding narrows the results: 13
// belongs to another company and 12 to branch Centro.
TEST_F(SearchDialogTest, ABoundUserFindsOnlyItsCompanyAndBranchWhateverItTypes) {
  auto& empresa = bound("3", "Comercial Andina", "Todas");
  auto& sucursal = bound("4", "Comercial Andina", "Principal");
  auto& todas = loginMaster();
  for (const BoundTarget& b : kBound) {
    std::string mark = std::string(b.mark) + "-1";
    EXPECT_EQ(search(todas, b.target, b.documento, mark, "Numero"), (Set{"11", "12", "13", "14"})) << b.target;
    EXPECT_EQ(search(empresa, b.target, b.documento, mark, "Numero"), (Set{"11", "12", "14"})) << b.target;
    EXPECT_EQ(search(sucursal, b.target, b.documento, mark, "Numero"), (Set{"11", "14"})) << b.target;
    // Company and branch are searched text only for whoever may see others.
    EXPECT_EQ(search(todas, b.target, b.documento, "otra sas", "Numero"), Set{"13"}) << b.target;
    EXPECT_EQ(search(empresa, b.target, b.documento, "centro", "Numero"), Set{"12"}) << b.target;
    // Every row this user sees is of this company, yet searching its name finds nothing. Company
    // text is not searched for this user, while branch text still is.
    EXPECT_EQ(search(empresa, b.target, b.documento, "andina", "Numero"), std::nullopt) << b.target;
    // The branch-bound user cannot search by the branch name either.
    EXPECT_EQ(search(sucursal, b.target, b.documento, "principal", "Numero"), std::nullopt) << b.target;
  }
}

TEST_F(SearchDialogTest, TheDateRangeNarrowsTheTargetsThatHaveADate) {
  auto& s = loginMaster();
  // Header 14 is forty days old, so a range of today alone keeps 11, 12 and 13.
  for (const BoundTarget& b : kBound)
    EXPECT_EQ(search(s, b.target, b.documento, std::string(b.mark) + "-1", "Numero", true), (Set{"11", "12", "13"}))
        << b.target;
  // The other targets have no date: the range changes nothing.
  EXPECT_EQ(search(s, "Usuarios", "", "eva", "Nombre", true), Set{"Eva Ruiz"});
}

// A typed "%" or "_" is that character, not a wildcard; so is a backslash.
TEST_F(SearchDialogTest, TypedWildcardsMatchOnlyThemselves) {
  // The C++ literal puts two backslashes in the SQL, and the database's string escaping stores
  // one, so Q5 reads C:\tmp.
  db().runScript(
      "INSERT INTO productos (Plu, Nombre) VALUES ('Q1', 'Bono 10 pesos'), ('Q2', 'Bono 10%'), "
      "('Q3', 'Caja AXB'), ('Q4', 'Caja A_B'), ('Q5', 'Ruta C:\\\\tmp');");
  auto& s = loginMaster();
  struct Case {
    const char* text;
    std::optional<Set> expected;
  };
  // "10%" finds Q2 but not Q1, "a_b" finds Q4 but not Q3, and "c:\t" finds the path in any letter
  // case. "10_" and "a%b" match no product, because their characters would have to appear exactly
  // as typed.
  for (const Case& c : {Case{"10%", Set{"Q2"}}, Case{"a_b", Set{"Q4"}}, Case{"c:\\t", Set{"Q5"}},
                        Case{"%", Set{"Q2"}}, Case{"_", Set{"Q4"}}, Case{"10_", std::nullopt},
                        Case{"a%b", std::nullopt}})
    EXPECT_EQ(search(s, "Productos", "", c.text, "Plu"), c.expected) << c.text;
}


// Each listing: the dialog it opens, a text that finds one row, and a text that finds none.
struct Listing {
  const char* name;
  std::function<ui::test::FormDriver(ui::test::TestSession&)> open;
  const char* grid;
  // Listings name their search button differently, bBuscar or botonBuscar.
  const char* button;
  const char* caption;
  const char* hit;
  const char* field;
  const char* expected;
  // Each miss is a row of another listing, such as an exit mark among entries or a customer among
  // suppliers, so it also proves the listing's own scope.
  const char* miss;
};

template <class Form>
ui::test::FormDriver openList(ui::test::TestSession& s) {
  auto f = s.open<Form>();
  // Runs any timer the opening set before the test reads the grid.
  s.runDueTimers();
  return f;
}

// Customers and suppliers share one listing form, which is opened through abrir with the role
// instead of by its type.
std::function<ui::test::FormDriver(ui::test::TestSession&)> thirdParties(const char* rol) {
  return [rol](ui::test::TestSession& s) {
    s.perform([&] { s.session().form<TListadoTercerosForm>().abrir(rol); });
    s.runDueTimers();
    return s.form("TListadoTercerosForm");
  };
}

// For each listing, the grid starts with more than one row and the search button shows the
// captioned dialog with focus on eBuscar. A hit then leaves exactly one row, and a miss shows the
// error and restores the full count.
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
      {"entries", openList<TListadoEntradasForm>, "gMaestro", "bBuscar", "Buscar una entrada de productos",
       "ep-12", "Sucursal", "Centro", "SP-12"},
      {"exits", openList<TListadoSalidasForm>, "gMaestro", "bBuscar", "Buscar una salida de productos", "sp-12",
       "Sucursal", "Centro", "EP-12"},
      {"adjustments", openList<TListadoAjustesForm>, "gMaestro", "bBuscar", "Buscar un ajuste de inventario",
       "aj-12", "Sucursal", "Centro", "TR-12"},
      {"transfers", openList<TListadoTrasladosForm>, "gMaestro", "bBuscar", "Buscar un traslado de productos",
       "tr-12", "Sucursal", "Centro", "AJ-12"},
  };
  auto& s = loginMaster();
  for (const Listing& l : listings) {
    auto f = l.open(s);
    std::size_t all = f.grid(l.grid).rowCount();
    // There must be more than one row, so the drop to one row shows that the filter was applied.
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
    // The miss puts the listing back on all of its rows instead of leaving it empty.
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
      {thirdParties("Proveedor"), "Buscar un proveedor"},
      {openList<TListadoEntradasForm>, "Buscar una entrada de productos"},
      {openList<TListadoSalidasForm>, "Buscar una salida de productos"},
      {openList<TListadoAjustesForm>, "Buscar un ajuste de inventario"},
      {openList<TListadoTrasladosForm>, "Buscar un traslado de productos"}};
  for (const auto& [open, caption] : listings) {
    auto f = open(s);
    // Home pressed on the listing itself must open the same dialog as its search button.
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
  // Two matching extra codes still give one row: P3 is not repeated for each code.
  ASSERT_EQ(f.grid("gProductos").rowCount(), 1u);
  EXPECT_EQ(f.grid("gProductos").text(0, "Plu"), "P3");
  // P1 has neither bar code nor reference (both NULL).
  d.type("eBuscar", "diana");
  d.click("bBuscar");
  // Those NULL columns do not keep P1 out of a match on its name.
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
  // The markers are stripped before the search, and the edit box shows the cleaned text.
  EXPECT_EQ(d.text("eBuscar"), "Premier");
  ASSERT_EQ(f.grid("gProductos").rowCount(), 1u);
  // The filter stays when the list is read again.
  d.press(ui::Key::Esc);
  // Refreshing the listing keeps the filter, so only one row remains.
  f.click("bActualizar");
  EXPECT_EQ(f.grid("gProductos").rowCount(), 1u);
  f.click("botonBuscar");
  // bEliminar clears the text and the filter: all three products come back, with no message.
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
  // Reopening from the menu starts a fresh listing with both users, the master and the fixture's,
  // and no search applied.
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
  // Before bFechas the range starts 5000 days back and ends today, wide enough to hide nothing.
  EXPECT_EQ(d.widget<ui::DateBox>("dDesde").text(), ui::formatDate(hoy - std::chrono::days(5000)));
  EXPECT_EQ(d.widget<ui::DateBox>("dHasta").text(), ui::formatDate(hoy));
  d.click("bFechas");
  EXPECT_TRUE(d.visible("grupoFecha"));
  // The dialog grows to a height of 260 to show the group.
  EXPECT_EQ(d.form().height(), 260);
  EXPECT_EQ(d.widget<ui::DateBox>("dDesde").text(), ui::formatDate(hoy));
  EXPECT_EQ(d.widget<ui::DateBox>("dHasta").text(), ui::formatDate(hoy));
  // Products have no date: the range does not narrow them.
  d.type("eBuscar", "a");
  // "a" appears in all three product names and products have no date, so all three stay.
  d.click("bBuscar");
  EXPECT_EQ(f.grid("gProductos").rowCount(), 3u);
}

}  // namespace
