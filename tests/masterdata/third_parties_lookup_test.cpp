/*
 * Tests of the third-party lookup (TConsultaTercerosForm) that another screen opens with a
 * callback. The fixture opens it for "Documentos" and records each number the callback receives in
 * picked. The tests cover the first-page limit, name order, search rules and which ways of leaving
 * hand back a number.
 */
#include "masterdata/TConsultaTercerosForm.h"
#include "masterdata/third_parties_fixture.h"

using testing::ElementsAre;

class ThirdPartyLookupTest : public ThirdPartiesTest {
 protected:
  ui::test::FormDriver lookup(ui::test::TestSession& s) {
    s.perform([&] {
      s.session().form<TConsultaTercerosForm>().abrir("Documentos",
                                                      [this](const std::string& numero) { picked.push_back(numero); });
    });
    s.runDueTimers();
    return s.form("TConsultaTercerosForm");
  }
  std::vector<std::string> names(ui::test::FormDriver& f) {
    auto grid = f.grid("gTerceros");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < grid.rowCount(); ++i) out.push_back(grid.text(i, "Nombre"));
    return out;
  }
  std::vector<std::string> picked;
};

TEST_F(ThirdPartyLookupTest, ShowsTheFirstHundredByNameAndSearchesCategoryNumberAndName) {
  for (int i = 0; i < 105; ++i) {
    // Zero-padding to three digits makes name order match creation order, so the first 100 names
    // run from Tercero 000 to 099.
    std::string n = (i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
    insert(i % 2 ? "Cliente" : "Proveedor", "N" + n, "Tercero " + n);
  }
  insert("Persona", "800777", "Zoila Zapata");
  auto& s = loginMaster();
  auto f = lookup(s);
  auto shown = names(f);
  ASSERT_EQ(shown.size(), 100u);
  EXPECT_EQ(shown.front(), "Tercero 000");
  EXPECT_EQ(shown.back(), "Tercero 099");
  EXPECT_EQ(s.focused(), "TConsultaTercerosForm.editBuscar");
  struct Case {
    std::string text;
    std::vector<std::string> found;
  };
  // Category and number typed together match, while category and name do not.
  for (const Case& c : {Case{"Zapata", {"Zoila Zapata"}}, Case{"800777", {"Zoila Zapata"}},
                        Case{"PersonaZoila", {}}, Case{"Persona800", {"Zoila Zapata"}}}) {
    f.type("editBuscar", c.text);
    f.click("botonBuscar");
    EXPECT_EQ(names(f), c.found) << c.text;
  }
  f.type("editBuscar", "Cliente");
  f.press("editBuscar", ui::Key::Enter);
  // Odd indexes from 0 to 104 are Cliente, 52 rows, past the 100-row limit of the opening page.
  EXPECT_EQ(names(f).size(), 52u);  // no row limit on a search
}

TEST_F(ThirdPartyLookupTest, PickingHandsTheNumberToTheOpenerEscapeDoesNot) {
  insert("Cliente", "C1", "Ana");
  insert("Cliente", "C2", "Beto");
  auto& s = loginMaster();
  auto f = lookup(s);
  // Rows are in name order, so row 1 is Beto (C2). A double-click hands its number over and closes
  // the lookup.
  f.grid("gTerceros").doubleClick(1);
  EXPECT_THAT(picked, ElementsAre("C2"));
  EXPECT_FALSE(f.visible());
  f = lookup(s);
  f.grid("gTerceros").select(0);
  // Exiting by imagenSalir hands over the selected row, while Esc closes without a pick.
  f.click("imagenSalir");
  EXPECT_THAT(picked, ElementsAre("C2", "C1"));
  f = lookup(s);
  f.press(ui::Key::Esc);
  EXPECT_FALSE(f.visible());
  EXPECT_THAT(picked, ElementsAre("C2", "C1"));
}
