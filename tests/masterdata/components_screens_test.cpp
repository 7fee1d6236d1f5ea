/*
 * Tests for the product components ("Componer/Derivar") window and its row editor, which list the
 * products that make up a kit and keep the kit's Costo equal to the sum of each component's cost
 * times its quantity. The fixture adds KIT with cost 0 and the components A at 1000 and B at 500.
 * components() reaches the window the way a user does, through the product editor in edit mode.
 * The tests cover the cost through adds, edits and deletes, the permission each action checks,
 * refused codes and quantities, the rule that a product must be saved first, and two sessions
 * writing through masterdata::saveComponent at once.
 */
#include <thread>

#include "common/permissions.h"
#include "common/session_context.h"
#include "masterdata/TConsultaProductosForm.h"
#include "masterdata/components_scales.h"
#include "products_fixture.h"

using testing::ElementsAre;
using testing::StartsWith;
using Modo = TFormularioProductosForm::Modo;

namespace {

class ComponentsTest : public ProductsTest {
 protected:
  ComponentsTest() {
    // The third argument is each product's cost, as the sums below show: A x 2 + B x 3 = 2000 +
    // 1500 = 3500.
    addProduct("KIT", "Ancheta navidena", 0);
    addProduct("A", "Vino tinto", 1000);
    addProduct("B", "Queso campesino", 500);
  }
  // The components window of KIT, opened from the product editor.
  ui::test::FormDriver components(ui::test::TestSession& s) {
    // The window is opened with bComponer in KIT's editor, and the timers run so its rows are
    // loaded before it is returned.
    auto e = editor(s, Modo::Editando, "KIT");
    e.click("bComponer");
    s.runDueTimers();
    return s.form("TComponentesForm");
  }
  // A new component typed in the row editor and saved.
  void add(ui::test::TestSession& s, ui::test::FormDriver& f, const std::string& hijo, const std::string& cantidad) {
    f.click("bNuevo");
    auto row = s.form("TComponentesFormularioForm");
    row.type("eHijo", hijo);
    // Leaving eHijo makes the row editor look up the code before the quantity is typed.
    row.leave("eHijo");
    row.type("eCantidad", cantidad);
    row.click("bGuardar");
  }
  void addRow(const std::string& hijo, const std::string& nombre, double cantidad) {
    // Writes a component of KIT straight into componentes with bound values, setting up a row
    // without going through the row editor.
    db().query("INSERT INTO componentes (Padre, Hijo, Nombre, Cantidad) VALUES ('KIT', :Hijo, :Nombre, :Cantidad)")
        .bind("Hijo", hijo)
        .bind("Nombre", nombre)
        .bind("Cantidad", cantidad)
        .execute();
  }
  double kitCost() {
    return db().query("SELECT Costo FROM productos WHERE Plu = 'KIT'").one().number("Costo");
  }
};

TEST_F(ComponentsTest, TheKitCostsWhatItsComponentsCostAndFollowsEachChange) {
  auto& s = loginMaster();
  auto f = components(s);
  EXPECT_EQ(f.caption(), "Componer/Derivar");
  EXPECT_EQ(f.text("kTitulo"), "Componer o derivar producto");
  // First component: A x 2 = 2000.
  add(s, f, "A", "2");
  // The second one picked in the product lookup, which shows costs.
  f.click("bNuevo");
  auto row = s.form("TComponentesFormularioForm");
  EXPECT_EQ(row.caption(), "Editar componente");
  EXPECT_EQ(row.text("kTitulo"), "Crear componente o derivación");
  // bConsultar opens the product lookup with "Componentes" as its opener.
  row.click("bConsultar");
  s.runDueTimers();
  auto lookup = s.form("TConsultaProductosForm");
  EXPECT_EQ(s.session().form<TConsultaProductosForm>().opener(), "Componentes");
  auto grid = lookup.grid("gProductos");
  for (const ui::Column& c : grid.widget().columns())
    if (c.field == "PrecioPublico" || c.field == "Costo") {
      // This lookup shows Costo and hides PrecioPublico, since components are valued at cost.
      EXPECT_EQ(c.visible, c.field == "Costo");
    }
  for (std::size_t i = 0; i < grid.rowCount(); ++i)
    if (grid.text(i, "Plu") == "B") grid.doubleClick(i);
  EXPECT_EQ(row.text("eHijo"), "B");
  EXPECT_EQ(row.text("eNombre"), "Queso campesino");
  row.type("eCantidad", "3");
  // F6 saves and hides the row editor. Each of the two saves shows its own info message.
  row.press(ui::Key::F6);
  EXPECT_FALSE(row.visible());
  EXPECT_THAT(s.messages(),
              ElementsAre("INFO: Datos guardatos exitosamente.", "INFO: Datos guardatos exitosamente."));
  // 2 x 1000 + 3 x 500 = 3500. The product editor shows it with dot thousands and comma decimals.
  EXPECT_EQ(kitCost(), 3500);
  EXPECT_EQ(s.form("TFormularioProductosForm").text("eCosto"), "3.500,00");
  EXPECT_EQ(f.grid("gComponentes").rowCount(), 2u);

  // Editing the first: 1000 x 4 + 500 x 3.
  f.grid("gComponentes").select(0);
  f.click("bEditar");
  EXPECT_EQ(row.text("kTitulo"), "Editar componente o derivación");
  EXPECT_EQ(row.text("eCantidad"), "2,00");
  row.type("eCantidad", "4");
  row.click("bGuardar");
  EXPECT_EQ(kitCost(), 5500);

  // Deleting the second leaves the first; deleting the last leaves no cost at all.
  for (double left : {4000.0, 0.0}) {
    // Always takes the last row: B first, which leaves A x 4 = 4000, then A, which leaves 0.
    f.grid("gComponentes").select(f.grid("gComponentes").rowCount() - 1);
    // The Delete key asks for confirmation before removing the component.
    f.press(ui::Key::Delete);
    EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea eliminar este componente o derivación?, esto afectará su inventario.");
    s.answer(true);
    EXPECT_EQ(kitCost(), left);
  }
  EXPECT_EQ(f.grid("gComponentes").rowCount(), 0u);
  EXPECT_EQ(s.form("TFormularioProductosForm").text("eCosto"), "0,00");
  // Each audit entry names the component's product, in the order the actions happened.
  EXPECT_THAT(audit(), ElementsAre("CREA COMPONENTE O DERIVACIÓN DE PRODUCTO Vino tinto",
                                   "CREA COMPONENTE O DERIVACIÓN DE PRODUCTO Queso campesino",
                                   "EDITA COMPONENTE O DERIVACIÓN DE PRODUCTO Vino tinto",
                                   "ELIMINA COMPONENTE O DERIVACIÓN DE PRODUCTO Queso campesino",
                                   "ELIMINA COMPONENTE O DERIVACIÓN DE PRODUCTO Vino tinto"));
}

TEST_F(ComponentsTest, EachActionAsksForItsOwnPermission) {
  struct Case {
    int position;
    const char* button;
  };
  addRow("A", "Vino tinto", 2);
  // Each case withholds the single permission its button needs, while the seeded row gives bEditar
  // and bEliminar something to act on.
  for (const Case& c : {Case{perm::VerCrearProductos, "bNuevo"}, Case{perm::EditarProductos, "bEditar"},
                        Case{perm::EliminarProductos, "bEliminar"}}) {
    std::string permisos(100, '1');
    permisos[static_cast<std::size_t>(c.position - 1)] = '0';
    // The user number 10 + position is different for each case, so each login is a new user with
    // just that one permission off.
    std::string numero = std::to_string(10 + c.position);
    addUser({.numero = id(numero), .correo = correo(numero), .permisos = permisos});
    auto& s = login(correo(numero), "Clave-1");
    auto f = components(s);
    f.grid("gComponentes").select(0);
    s.clearMessages();
    f.click(c.button);
    EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal))) << c.button;
    EXPECT_FALSE(s.question()) << c.button;
    // The row editor was either never created or is not shown.
    EXPECT_FALSE(s.session().findForm("TComponentesFormularioForm") &&
                 s.form("TComponentesFormularioForm").visible())
        << c.button;
  }
  // Only the seeded row remains, and no refused action wrote an audit entry.
  EXPECT_EQ(count("SELECT COUNT(*) FROM componentes"), 1);
  EXPECT_THAT(audit(), ElementsAre());
}

TEST_F(ComponentsTest, BadCodesAndQuantitiesAreToldAndNothingIsWritten) {
  struct Case {
    std::string hijo, cantidad;
    std::vector<std::string> messages;
  };
  const std::string unknown = "ERROR: No existen productos identificados con este código PLU";
  auto& s = loginMaster();
  auto f = components(s);
  // One row editor stays open for all the cases; every refusal must keep it visible for the next
  // case.
  f.click("bNuevo");
  auto row = s.form("TComponentesFormularioForm");
  // Codes that would change a statement spliced from them name no product, when the box is
  // left and again when saving.
  std::vector<Case> cases = {{"", "2", {"ERROR: Ingrese el código PLU y la cantidad"}},
                             {"A", "", {"ERROR: Ingrese el código PLU y la cantidad"}},
                             {"A", "dos", {"ERROR: El valor \"dos\" no es un número válido."}},
                             {"A", "0", {"ERROR: El valor \"0\" debe ser mayor que cero."}},
                             {"A", "-1", {"ERROR: El valor \"-1\" debe ser mayor que cero."}},
                             {"KIT", "1", {"ERROR: Un producto no puede ser componente de sí mismo."}},
                             {"A\" OR \"1\"=\"1", "1", {unknown, unknown}},
                             {"A' OR '1'='1", "1", {unknown, unknown}},
                             {"%", "1", {unknown, unknown}},
                             {"A%", "1", {unknown, unknown}}};
  for (const Case& c : cases) {
    // The code is typed last, so clicking bGuardar also leaves eHijo. That is where the first of
    // the two unknown-code messages comes from.
    row.type("eCantidad", c.cantidad);
    row.type("eHijo", c.hijo);
    s.clearMessages();
    row.click("bGuardar");
    EXPECT_EQ(s.messages(), c.messages) << c.hijo << " " << c.cantidad;
    EXPECT_TRUE(row.visible()) << c.hijo << " " << c.cantidad;
  }
  // No lookup ever filled a name, nothing was written, and the cost is still 0.
  EXPECT_EQ(row.text("eNombre"), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM componentes"), 0);
  EXPECT_EQ(kitCost(), 0);
  EXPECT_THAT(audit(), ElementsAre());
}

TEST_F(ComponentsTest, AProductNotStoredYetIsSavedBeforeItsComponentsOrScales) {
  auto& s = loginMaster();
  auto e = editor(s, Modo::Creando);
  // Both bComponer and bEscalas refuse while the product is still being created, and neither
  // window gets created.
  for (const char* button : {"bComponer", "bEscalas"}) {
    s.clearMessages();
    e.click(button);
    EXPECT_THAT(s.messages(), ElementsAre("ERROR: Guarde primero los datos del producto.")) << button;
  }
  EXPECT_FALSE(s.session().findForm("TComponentesForm"));
  EXPECT_FALSE(s.session().findForm("TEscalasForm"));
}

// Two sessions composing one kit at once: each cost sum must see the other's rows.
TEST_F(ComponentsTest, ComponentsAddedAtOnceAllCountInTheCost) {
  constexpr int kPerSession = 12;
  // The fixture creates 24 products, C0 to C23, costing 10, 20, up to 240.
  for (int i = 0; i < 2 * kPerSession; ++i) addProduct("C" + std::to_string(i), "Parte", 10.0 * (i + 1));
  auto& first = loginMaster();
  auto& second = login(correo("1"), "Clave-1");
  auto compose = [](const common::SessionContext& ctx, int from) {
    for (int i = from; i < from + kPerSession; ++i) {
      // Each thread saves its own twelve through the session's context; an empty refusal means the
      // save went through.
      auto written = masterdata::saveComponent(ctx, {.padre = "KIT", .hijo = "C" + std::to_string(i), .cantidad = 1});
      EXPECT_EQ(written.refusal, "");
    }
  };
  // std::cref hands the context to the thread by reference, since std::thread would otherwise copy
  // its arguments.
  std::thread a(compose, std::cref(common::context(first.session())), 0);
  std::thread b(compose, std::cref(common::context(second.session())), kPerSession);
  a.join();
  b.join();
  EXPECT_EQ(count("SELECT COUNT(*) FROM componentes"), 2 * kPerSession);
  // Each quantity is 1, so the cost is 10 x (1 + 2 + ... + 24) = 10 x 24 x 25 / 2 = 3000. If one
  // session's sum missed the other's rows, the result would come out lower.
  EXPECT_EQ(kitCost(), 10.0 * (2 * kPerSession) * (2 * kPerSession + 1) / 2);
}

}  // namespace
