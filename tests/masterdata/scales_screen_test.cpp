/*
 * Drives the price-scale window, opened for product P1 through the product editor's scales button.
 * Rows are added by clicking new, editing the last grid row and saving. stored() reads P1's rows
 * back in insertion order as "minimum-maximum: price", and the audit trail is checked for one row
 * per create, edit and delete.
 */
#include "common/permissions.h"
#include "products_fixture.h"

using testing::ElementsAre;
using Modo = TFormularioProductosForm::Modo;

namespace {

class ScalesTest : public ProductsTest {
 protected:
  ScalesTest() { addProduct("P1", "Gaseosa 350 ml", 1000); }
  // The scales window of P1, opened from the product editor.
  ui::test::FormDriver scales(ui::test::TestSession& s) {
    auto e = editor(s, Modo::Editando, "P1");
    e.click("bEscalas");
    s.runDueTimers();
    return s.form("TEscalasForm");
  }
  // Types a new row and saves it.
  void add(ui::test::FormDriver& f, const std::string& minimo, const std::string& maximo, const std::string& precio) {
    f.click("bNuevo");
    auto grid = f.grid("gEscalas");
    // The new row is the grid's last one, so its cells are edited there before saving.
    std::size_t row = grid.rowCount() - 1;
    grid.edit(row, "Minimo", minimo);
    grid.edit(row, "Maximo", maximo);
    grid.edit(row, "PrecioPublico", precio);
    f.click("bGuardar");
  }
  std::vector<std::string> stored() {
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT * FROM escalas WHERE Plu = 'P1' ORDER BY Id").all())
      out.push_back(row.text("Minimo") + "-" + row.text("Maximo") + ": " + row.text("PrecioPublico"));
    return out;
  }
};

TEST_F(ScalesTest, RowsAreTypedInTheGridAndSavedWithTheirAuditRows) {
  auto& s = loginMaster();
  auto f = scales(s);
  EXPECT_EQ(f.caption(), "Escala de precios segun cantidad vendida");
  EXPECT_EQ(f.text("kTitulo"), "Escala de precios según cantidad vendida");
  // "1.200,50" is stored as 1200.5 and shown back in the grid as "$1.200,50".
  add(f, "1", "11", "1.200,50");
  add(f, "12", "100", "1100");
  EXPECT_THAT(s.messages(),
              ElementsAre("INFO: Datos guardatos exitosamente.", "INFO: Datos guardatos exitosamente."));
  EXPECT_THAT(stored(), ElementsAre("1-11: 1200.5", "12-100: 1100"));
  EXPECT_EQ(f.grid("gEscalas").text(0, "PrecioPublico"), "$1.200,50");

  // An edited row is the only one in edit until it is saved.
  auto grid = f.grid("gEscalas");
  // While row 0 has an unsaved edit, editing row 1 is refused; F6 then saves the pending edit.
  EXPECT_TRUE(grid.edit(0, "Maximo", "10"));
  s.clearMessages();
  EXPECT_FALSE(grid.edit(1, "Minimo", "11"));
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Guarde primero la escala de precios que está editando."));
  f.press(ui::Key::F6);
  EXPECT_THAT(stored(), ElementsAre("1-10: 1200.5", "12-100: 1100"));
  EXPECT_THAT(audit(), ElementsAre("CREA ESCALA DE PRECOS DE PRODUCTO Gaseosa 350 ml",
                                   "CREA ESCALA DE PRECOS DE PRODUCTO Gaseosa 350 ml",
                                   "EDITA ESCALA E PRECIOS DE PRODUCTO Gaseosa 350 ml"));
}

TEST_F(ScalesTest, IncompleteOrWrongNumbersAreRefusedAndTheRowStaysToBeCorrected) {
  struct Case {
    std::string minimo, maximo, precio, message;
  };
  auto& s = loginMaster();
  auto f = scales(s);
  // The cases leave a required field empty, give a non-number, give a negative price, or put the
  // minimum above the maximum. Each save is refused with one message, and the unsaved row stays in
  // the grid.
  for (const Case& c : {Case{"1", "10", "", "ERROR: Ingrese todos los datos"},
                        Case{"", "10", "900", "ERROR: Ingrese todos los datos"},
                        Case{"1", "diez", "900", "ERROR: El valor \"diez\" no es un número válido."},
                        Case{"1", "10", "-900", "ERROR: El valor \"-900\" no puede ser negativo."},
                        Case{"10", "1", "900", "ERROR: El mínimo no puede ser mayor que el máximo."}}) {
    auto grid = f.grid("gEscalas");
    // Only the first case needs a new row; later cases overwrite the cells of the same row 0.
    if (grid.rowCount() == 0) f.click("bNuevo");
    for (auto [field, text] : {std::pair{"Minimo", c.minimo}, {"Maximo", c.maximo}, {"PrecioPublico", c.precio}})
      grid.edit(0, field, text);
    s.clearMessages();
    f.click("bGuardar");
    EXPECT_THAT(s.messages(), ElementsAre(c.message)) << c.minimo << " " << c.maximo << " " << c.precio;
    EXPECT_EQ(grid.rowCount(), 1u);
  }
  EXPECT_THAT(stored(), ElementsAre());
  // Corrected, the same row is saved.
  f.grid("gEscalas").edit(0, "Maximo", "20");
  f.click("bGuardar");
  EXPECT_THAT(stored(), ElementsAre("10-20: 900"));
  EXPECT_THAT(audit(), ElementsAre("CREA ESCALA DE PRECOS DE PRODUCTO Gaseosa 350 ml"));
}

TEST_F(ScalesTest, DeletingAsksForPermissionAndConfirmation) {
  db().query("INSERT INTO escalas (Plu, Minimo, Maximo, PrecioPublico) VALUES ('P1', 1, 10, 900)").execute();
  // A user without the delete permission gets the refusal and no question, and the row stays.
  auto& refused = loginWithout({perm::EliminarProductos});
  auto g = scales(refused);
  g.grid("gEscalas").select(0);
  g.click("bEliminar");
  EXPECT_THAT(refused.messages(), ElementsAre(std::string(perm::kRefusal)));
  EXPECT_FALSE(refused.question());

  auto& s = loginMaster();
  auto f = scales(s);
  f.grid("gEscalas").select(0);
  // The Delete key asks for confirmation. Accepting removes the row from both table and grid and
  // writes the delete audit row.
  f.press(ui::Key::Delete);
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea eliminar esta escala de precios?");
  s.answer(true);
  EXPECT_THAT(stored(), ElementsAre());
  EXPECT_EQ(f.grid("gEscalas").rowCount(), 0u);
  EXPECT_THAT(audit(), ElementsAre("ELIMINA ESCALA DE PRECIOS DE PRODUCTO Gaseosa 350 ml"));
}

}  // namespace
