// Products out of stock and running out: which products each mode, warehouse and group lists,
// the warehouses a session may name, and the printed report.
#include <set>

#include "common/permissions.h"
#include "common/session_context.h"
#include "documents/TProductosAgotadosForm.h"
#include "documents/out_of_stock_report.h"
#include "inventory/stock_report.h"
#include "printing/printing_fixture.h"

using documents::Agotamiento;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

using Plus = std::set<std::string>;

// Seeds a second company's warehouse and a service on top of the printing fixture, and reads the
// report back as sets of Plu, so row order never matters to the mode cases.
class OutOfStockTest : public PrintingTest {
 protected:
  // A warehouse exists both as a bodegas row and as a same-named productos column, so Sur and Este
  // get both, their columns defaulting to 0 for every product.
  OutOfStockTest() {
    // P1: none in Norte, 10 in Sur. P2: below zero. P3: 3 with a minimum of 5. K1: a kit.
    // S1: a service, never counted. Este belongs to another company.
    db().runScript(
        "INSERT INTO bodegas (Nombre, Empresa) VALUES ('Sur', 'Comercial Andina'), ('Este', 'Otra Empresa');"
        "ALTER TABLE productos ADD COLUMN Sur DOUBLE(100,2) DEFAULT 0, ADD COLUMN Este DOUBLE(100,2) DEFAULT 0;"
        "UPDATE productos SET Stock = 10, Norte = 0, Sur = 10, Grupo = 'Granos' WHERE Plu = 'P1';"
        "UPDATE productos SET Stock = -2, Norte = -2 WHERE Plu = 'P2';"
        "UPDATE productos SET Stock = 3, Norte = 3, StockMinimo = 5, Grupo = 'Aceites' WHERE Plu = 'P3';"
        "INSERT INTO productos (Plu, Nombre, Tipo, Stock, Norte) VALUES ('S1', 'Instalación', 'Servicio', 0, 0);");
  }

  // Runs the report under the session's own context and keeps column 0 of each row, read as a
  // string; anything else there makes std::get throw.
  Plus plus(ui::test::TestSession& s, const documents::OutOfStockFilter& filtro) {
    Plus found;
    for (const auto& row : documents::outOfStockReport(common::context(s.session()), filtro).rows)
      found.insert(std::get<std::string>(row[0].variant()));
    return found;
  }
};

TEST_F(OutOfStockTest, EachModeWarehouseAndGroupListsItsProducts) {
  struct Case {
    Agotamiento modo;
    std::string bodega, grupo;
    Plus expected;
  };
  // Agotados with Todas reads Stock: P1 at 10, P2 at -2 and P3 at 3 leave only P2. Sur lists P2
  // and P3, both at 0 there, while P1 holds 10. A group matches whole, so Gran finds nothing, and
  // Proximos in Norte skips P1 at 0 against its minimum of 0, so the comparison is strict.
  const Case cases[] = {
      {Agotamiento::Agotados, "Todas", "Todos", {"P2"}},
      // None in Norte is out of stock there, whatever the other warehouses hold.
      {Agotamiento::Agotados, "Norte", "Todos", {"P1", "P2"}},
      {Agotamiento::Agotados, "Sur", "Todos", {"P2", "P3"}},
      {Agotamiento::Agotados, "Norte", "Granos", {"P1"}},
      {Agotamiento::Agotados, "Norte", "Gran", {}},
      // A minimum of 0 lists only what went below zero.
      {Agotamiento::Proximos, "Todas", "Todos", {"P2", "P3"}},
      {Agotamiento::Proximos, "Norte", "Todos", {"P2", "P3"}},
      {Agotamiento::Proximos, "Todas", "Aceites", {"P3"}},
  };
  auto& s = clerk();
  // The streamed mode, warehouse and group name the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(plus(s, {.modo = c.modo, .grupo = c.grupo, .bodega = c.bodega}), c.expected)
        << static_cast<int>(c.modo) << " " << c.bodega << " " << c.grupo;
  // With only the warehouse set, two rows with P1 first agree with the Agotados/Norte case, not
  // with Proximos/Norte, which would give P2 and P3.
  const auto filas = documents::outOfStockReport(common::context(s.session()), {.bodega = "Norte"}).rows;
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0][0], report::Value(std::string("P1")));
  EXPECT_EQ(filas[0][8].toDouble(), 0);
}

// A warehouse is a column of productos: only a warehouse the session may see reaches the statement.
TEST_F(OutOfStockTest, OnlyAWarehouseOfTheSessionIsAccepted) {
  auto& libre = clerk();
  // Costo is a productos column but no warehouse, Inexistente is no column at all, and the third
  // closes the quoted name with a backtick and adds SQL text; each throws.
  for (const std::string bodega : {"Costo", "Inexistente", "Norte` < 1 OR 1 --"})
    EXPECT_THROW(plus(libre, {.bodega = bodega}), inventory::StockReportError) << bodega;
  // This clerk may name Este though it belongs to another company, and every product there sits at
  // the column's default of 0.
  EXPECT_EQ(plus(libre, {.bodega = "Este"}), (Plus{"P1", "P2", "P3"}));
  addUser({.numero = id("8"), .correo = correo("8"), .empresa = "Comercial Andina", .sucursal = "Principal"});
  // A user added with a company and branch is held to that company's warehouses.
  auto& atada = login(correo("8"), "Clave-1");
  EXPECT_THROW(plus(atada, {.bodega = "Este"}), inventory::StockReportError);
}

TEST_F(OutOfStockTest, ThePrintedReportNamesItsModeAndShowsCostsOnlyWithThePermission) {
  // 777 is searched for in the printed text to tell whether costs were printed.
  db().runScript("UPDATE productos SET Costo = 777 WHERE Plu = 'P3'");
  struct Case {
    std::string suffix;
    std::initializer_list<int> without;
    bool costos;
  };
  // Case b drops EditarProductos; each suffix gives its own clerk.
  for (const Case& c : {Case{"a", {}, true}, Case{"b", {perm::EditarProductos}, false}}) {
    SCOPED_TRACE(c.suffix);
    auto& s = clerk(c.without, c.suffix);
    s.perform([&] { documents::abrirProductosAgotados(s.session(), Agotamiento::Proximos); });
    // The form is looked up only after the session's due timers have run.
    s.runDueTimers();
    auto f = s.form("TProductosAgotadosForm");
    EXPECT_EQ(f.caption(), "Productos agotados");
    EXPECT_EQ(f.text("labelTitulo"), "Productos por agotarse");
    f.pick("comboBodega", "Norte");
    f.click("botonGenerar");
    ASSERT_THAT(s.messages(), IsEmpty());
    EXPECT_EQ(s.form("TReportForm").caption(), "Productos por agotarse");
    const std::string pdf = text(s);
    EXPECT_THAT(pdf, HasSubstr("Bodega: Norte"));
    EXPECT_THAT(pdf, HasSubstr("Aceite"));
    EXPECT_THAT(pdf, Not(HasSubstr("Ancheta")));
    // Proximos in Norte holds P2 and P3, hence two products.
    EXPECT_THAT(pdf, HasSubstr("Productos: 2"));
    EXPECT_EQ(pdf.find("777") != std::string::npos, c.costos);
    // The rows go once printed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                    "AND TABLE_NAME LIKE '%productos_agotados'"),
              0);
    // Esc closes the report before the next case opens its own screen.
    s.form("TReportForm").press(ui::Key::Esc);
  }
}

TEST_F(OutOfStockTest, NoRowsAreTold) {
  auto& s = clerk();
  s.perform([&] { documents::abrirProductosAgotados(s.session(), Agotamiento::Agotados); });
  s.runDueTimers();
  auto f = s.form("TProductosAgotadosForm");
  EXPECT_EQ(f.text("labelTitulo"), "Productos agotados");
  // With Aceites picked, the empty result comes back as one message.
  f.pick("comboGrupo", "Aceites");
  f.click("botonGenerar");
  EXPECT_THAT(s.messages(), ElementsAre("No hay datos para mostrar"));
}

}  // namespace
