// The stock report: which products each warehouse and stock filter lists, the warehouses a
// session may name, and the printed report with and without the cost permission.
#include <set>

#include "common/permissions.h"
#include "common/session_context.h"
#include "inventory/TInformeExistenciasForm.h"
#include "inventory/stock_report.h"
#include "printing/printing_fixture.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

class StockReportTest : public PrintingTest {
 protected:
  // Each warehouse's quantity lives in a productos column named after it, so adding Sur needs both
  // the bodegas row and the column.
  StockReportTest() {
    // Sur belongs to another company of the account.
    db().runScript(
        "INSERT INTO bodegas (Nombre, Empresa) VALUES ('Sur', 'Otra Empresa');"
        "ALTER TABLE productos ADD COLUMN Sur DOUBLE(100,2) DEFAULT 0;"
        "UPDATE productos SET Grupo = 'Granos' WHERE Plu = 'P1';"
        "UPDATE productos SET Norte = 0.5, Sur = 9.5 WHERE Plu = 'P1';"
        "UPDATE productos SET Stock = 0.5, Norte = 0.5 WHERE Plu = 'P3';");
  }

  // Only the PLU in column 0 of each row is kept, in a set, so comparisons ignore row order and
  // the other columns.
  std::set<std::string> plus(ui::test::TestSession& s, const inventory::StockReportFilter& filtro) {
    std::set<std::string> found;
    for (const auto& row : inventory::stockReport(common::context(s.session()), filtro).rows)
      found.insert(std::get<std::string>(row[0].variant()));
    return found;
  }
};

TEST_F(StockReportTest, EachWarehouseAndStockChoiceListsItsProducts) {
  using inventory::Existencia;
  struct Case {
    std::string bodega;
    Existencia existencia;
    std::string plu, grupo;
    std::set<std::string> expected;
  };
  // P1: Stock 10, Norte 0.5, Sur 9.5; P2: 5 in Norte; P3: 0.5 in Norte; K1: none.
  const Case cases[] = {
      {"Todas", Existencia::Todo, "Todos", "Todos", {"P1", "P2", "P3", "K1"}},
      {"Todas", Existencia::Sin, "Todos", "Todos", {"P3", "K1"}},
      {"Todas", Existencia::Con, "Todos", "Todos", {"P1", "P2", "P3"}},
      // Below one unit in the warehouse counts as without stock, whatever the total.
      {"Norte", Existencia::Sin, "Todos", "Todos", {"P1", "P3", "K1"}},
      {"Norte", Existencia::Con, "Todos", "Todos", {"P1", "P2", "P3"}},
      {"Sur", Existencia::Con, "Todos", "Todos", {"P1"}},
      {"Todas", Existencia::Todo, "P", "Todos", {"P1", "P2", "P3"}},
      {"Todas", Existencia::Todo, "Todos", "Gran", {"P1"}},
  };
  auto& s = clerk();
  for (const Case& c : cases) {
    inventory::StockReportFilter filtro{.plu = c.plu, .grupo = c.grupo, .bodega = c.bodega, .existencia = c.existencia};
    // The Existencia value is printed as its integer so that a failing case can be identified.
    EXPECT_EQ(plus(s, filtro), c.expected) << c.bodega << " " << static_cast<int>(c.existencia) << " " << c.plu;
  }
}

// A warehouse is a column of productos: only the names of bodegas reach the statement.
TEST_F(StockReportTest, OnlyAWarehouseOfTheSessionIsAcceptedOrCounted) {
  auto& libre = clerk();
  // A clerk with no binding may name every warehouse of the account, Norte before Sur.
  EXPECT_THAT(inventory::reportWarehouses(common::context(libre.session())), ElementsAre("Norte", "Sur"));
  // Each name must match a bodegas row exactly. Costo and Stock are real productos columns yet are
  // refused, as is a name that only starts with Norte; every one of them throws StockReportError.
  for (const std::string bodega : {"Costo", "Stock", "Inexistente", "Norte` > 0 OR 1 --"})
    EXPECT_THROW(plus(libre, {.bodega = bodega}), inventory::StockReportError) << bodega;

  // User 8 is bound to Comercial Andina's Principal branch, so Sur, which is owned by another
  // company, falls outside its warehouses.
  addUser({.numero = id("8"), .correo = correo("8"), .empresa = "Comercial Andina", .sucursal = "Principal"});
  auto& atada = login(correo("8"), "Clave-1");
  EXPECT_THAT(inventory::reportWarehouses(common::context(atada.session())), ElementsAre("Norte"));
  EXPECT_THROW(plus(atada, {.bodega = "Sur"}), inventory::StockReportError);
  EXPECT_EQ(plus(atada, {.bodega = "Norte", .existencia = inventory::Existencia::Con}),
            (std::set<std::string>{"P1", "P2", "P3"}));
  // Its general stock counts its own warehouses only: P1 holds 0.5 in Norte and 9.5 in Sur.
  const auto filas = inventory::stockReport(common::context(atada.session()), {.plu = "P1"}).rows;
  ASSERT_EQ(filas.size(), 1u);
  // Column 2 is the general stock summed over the session's warehouses: only Norte's 0.5 counts,
  // and Sur's 9.5 and the stored Stock of 10 are left out.
  EXPECT_EQ(filas[0][2].toDouble(), 0.5);
  // With that sum, P1's 0.5 counts as without stock, alongside P3 and K1.
  EXPECT_EQ(plus(atada, {.existencia = inventory::Existencia::Sin}), (std::set<std::string>{"P1", "P3", "K1"}));
}

TEST_F(StockReportTest, ThePrintedReportShowsTheCostOnlyWithTheCostPermission) {
  // 777 appears nowhere else in the report, so finding it marks the cost column.
  db().runScript("UPDATE productos SET Costo = 777 WHERE Plu = 'P2'");
  struct Case {
    std::string suffix;
    std::initializer_list<int> without;
    bool costos;
  };
  for (const Case& c : {Case{"a", {}, true}, Case{"b", {perm::EditarProductos}, false}}) {
    // Each case logs in a distinct clerk by suffix. Case b lacks EditarProductos, and its report
    // must show no cost.
    auto& s = clerk(c.without, c.suffix);
    auto f = s.open<TInformeExistenciasForm>();
    s.runDueTimers();
    f.pick("comboBodega", "Norte");
    f.pick("comboStock", "Sólo con existencia");
    f.click("botonGenerar");
    ASSERT_THAT(s.messages(), IsEmpty()) << c.suffix;
    EXPECT_EQ(s.form("TReportForm").caption(), "Informe de existencias");
    const std::string pdf = text(s);
    EXPECT_THAT(pdf, HasSubstr("Celular")) << c.suffix;
    EXPECT_THAT(pdf, Not(HasSubstr("Ancheta"))) << c.suffix;
    EXPECT_THAT(pdf, HasSubstr("Stock: Norte")) << c.suffix;
    EXPECT_EQ(pdf.find("777") != std::string::npos, c.costos) << c.suffix;
    EXPECT_EQ(pdf.find("Valor al costo") != std::string::npos, c.costos) << c.suffix;
    // Esc closes the report viewer, so the next case finds its own TReportForm.
    s.form("TReportForm").press(ui::Key::Esc);
  }
}

TEST_F(StockReportTest, NoRowsAndUnknownCodesAreTold) {
  auto& s = clerk();
  auto f = s.open<TInformeExistenciasForm>();
  s.runDueTimers();
  EXPECT_EQ(f.text("editCodigo"), "Todos");
  f.type("editCodigo", "NOEXISTE");
  // The PLU is checked when the box is left, not when the report is generated.
  f.leave("editCodigo");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No existen productos identificados con éste código PLU"));
  s.clearMessages();
  f.type("editCodigo", "K1");
  f.leave("editCodigo");
  f.pick("comboStock", "Sólo con existencia");
  f.click("botonGenerar");
  // K1 holds no stock, so with "Sólo con existencia" the filters match nothing, and an error is
  // raised instead of an empty report.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se encontró datos con esos filtros"));
}

}  // namespace
