/*
 * Checks the kardex and cost report built over one fixed history of products A, B and kit K. The
 * tests cover the opening row, running balances, kit expansion into its components, excluded
 * voids, the product, group and warehouse filters, the cut-off date, company binding and cost
 * totals. Rows are compared as text maps, filtered by product and summed by warehouse.
 */
#include <set>

#include "inventory/cost_report.h"
#include "kardex_fixture.h"

using Mov = KardexTest::Mov;
using Row = std::map<std::string, std::string>;

namespace {

std::vector<Row> ofProduct(const std::vector<Row>& rows, const std::string& plu) {
  std::vector<Row> out;
  for (const Row& r : rows)
    if (r.at("Plu") == plu) out.push_back(r);
  return out;
}

// An empty warehouse sums every row; each value is parsed back from its two-decimal text.
double sum(const std::vector<Row>& rows, const std::string& field, const std::string& bodega = "") {
  double total = 0;
  for (const Row& r : rows)
    if (bodega.empty() || r.at("Bodega") == bodega) total += std::stod(r.at(field));
  return total;
}

std::string brief(const Row& r) {
  return r.at("Fecha") + " " + r.at("Hora") + " " + r.at("Documento") + " " + r.at("Bodega") + " +" +
         r.at("Entradas") + " -" + r.at("Salidas") + " =" + r.at("Saldo");
}

}  // namespace

class KardexRulesTest : public KardexTest {
 protected:
  // A ends at Principal 10-3+4-5-4=2 and Norte 5-1=4. SP-2's two kits take 4 A and 1 B, and the
  // voided SP-3 counts for nothing.
  void SetUp() override {
    KardexTest::SetUp();
    addProduct({.plu = "A", .costo = 5});
    addProduct({.plu = "B", .costo = 2});
    addProduct({.plu = "K", .costo = 0});
    addComponent("K", "A", 2);
    addComponent("K", "B", 0.5);
    set("UPDATE empresas SET RestringirExistencias = 0");
    movement(Mov::EP, "2024-01-10", "10:00:00", {{"A", 10, 5}, {"B", 8, 2}});
    movement(Mov::SP, "2024-01-20", "09:00:00", {{"A", 3, 5}});
    movement(Mov::EP, "2024-02-05", "08:00:00", {{"A", 1, 6}, {"A", 3, 6}});
    movement(Mov::TR, "2024-02-06", "12:00:00", {{"A", 5, 6}});
    movement(Mov::AJ, "2024-02-07", "15:00:00", {{"A", -1, 6, "Norte"}});
    movement(Mov::SP, "2024-02-07", "11:00:00", {{"K", 2, 0}});
    voidMovement(Mov::SP, movement(Mov::SP, "2024-02-08", "10:00:00", {{"A", 2, 6}}));
  }

  // PorTransaccion gives each row a running balance over all warehouses; the default period is
  // February.
  inventory::kardex::Filters period(std::string desde = "2024-02-01", std::string hasta = "2024-02-28") {
    return {.producto = {"Todos", "Todos"}, .bodega = "Todas", .desde = std::move(desde), .hasta = std::move(hasta),
            .saldos = inventory::kardex::Saldos::PorTransaccion};
  }
};

// The opening balance is 10-3=7. Then +4 gives 11, -5 gives 6, +5 in Norte gives 11, -4 gives 7,
// and the adjustment entered as -1 gives 6.
TEST_F(KardexRulesTest, RowsAreTheDocumentsWithTheOpeningBalanceAndARunningBalance) {
  auto a = ofProduct(kardex(period()), "A");
  std::vector<std::string> got;
  for (const Row& r : a) got.push_back(brief(r));
  // The opening row keeps ins and outs apart; the two lines of EP-2 are one row; the transfer's
  // incoming half comes one second later; the kit's exit moves A twice over; the voided exit
  // is absent; within a day rows follow their documents' times.
  EXPECT_THAT(got, testing::ElementsAre(
                       testing::StartsWith("2024-01-31"),
                       "2024-02-05 08:00:00 EP-2 Principal +4.00 -0.00 =11.00",
                       "2024-02-06 12:00:00 TR-1 Principal +0.00 -5.00 =6.00",
                       "2024-02-06 12:00:01 TR-1 Norte +5.00 -0.00 =11.00",
                       "2024-02-07 11:00:00 SP-2 Principal +0.00 -4.00 =7.00",
                       "2024-02-07 15:00:00 AJ-1 Norte +-1.00 -0.00 =6.00"));
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a[0].at("Documento"), "VIENE");
  EXPECT_EQ(a[0].at("Entradas"), "10.00");
  EXPECT_EQ(a[0].at("Salidas"), "3.00");
  EXPECT_EQ(a[0].at("Saldo"), "7.00");
  EXPECT_EQ(a[1].at("CostoEntradas"), "6.00");
  // No row of the kit itself; its other child moves by half a unit per kit.
  auto all = kardex(period());
  EXPECT_TRUE(ofProduct(all, "K").empty());
  // Two kits at 0.5 B each make 1.
  EXPECT_EQ(sum(ofProduct(all, "B"), "Salidas"), 1);
}

TEST_F(KardexRulesTest, TheKardexAddsUpToTheStockTheDocumentsMade) {
  // The period covers the whole history, so each product's and each warehouse's ins minus outs
  // must equal its stored stock; K has no rows, so its stock must be 0.
  auto rows = kardex(period("2000-01-01", "2030-12-31"));
  for (const std::string plu : {"A", "B", "K"}) {
    auto p = ofProduct(rows, plu);
    EXPECT_DOUBLE_EQ(sum(p, "Entradas") - sum(p, "Salidas"), product(plu, "Stock")) << plu;
    for (const std::string bodega : {"Principal", "Norte"})
      EXPECT_DOUBLE_EQ(sum(p, "Entradas", bodega) - sum(p, "Salidas", bodega), product(plu, bodega))
          << plu << " " << bodega;
  }
}

TEST_F(KardexRulesTest, FiltersAndTheCutOffChooseTheRows) {
  struct Case {
    const char* name;
    std::string codigo, grupo, bodega, corte;
    std::set<std::string> documentos;  // of product A
  };
  set("UPDATE productos SET Grupo = 'Granos' WHERE Plu = 'B'");
  for (const Case& c : {
           // Nothing of A was in Norte before the period: no opening row there.
           Case{"warehouse", "A", "Todos", "Norte", "", {"TR-1", "AJ-1"}},
           Case{"other group", "Todos", "Granos", "Todas", "", {}},
           // EP-1 falls on the cut-off side: only the exit of January opens the period.
           Case{"cut-off", "A", "Todos", "Todas", "2024-01-15", {"VIENE", "EP-2", "TR-1", "SP-2", "AJ-1"}},
       }) {
    // fechaCorte is shared option state that TearDown resets.
    inventory::kardex::reportOptions().fechaCorte = c.corte;
    auto f = period();
    f.producto = {c.codigo, c.grupo};
    f.bodega = c.bodega;
    auto rows = ofProduct(kardex(f), "A");
    std::set<std::string> docs;
    for (const Row& r : rows) docs.insert(r.at("Documento"));
    EXPECT_EQ(docs, c.documentos) << c.name;
    // Only the cut-off case checks the opening row: EP-1 on Jan 10 falls before the Jan 15
    // cut-off, leaving 0 in, while SP-1's 3 on Jan 20 still opens the period.
    if (c.corte.empty()) continue;
    ASSERT_FALSE(rows.empty()) << c.name;
    EXPECT_EQ(rows[0].at("Entradas"), "0.00") << c.name;
    EXPECT_EQ(rows[0].at("Salidas"), "3.00") << c.name;
  }
}

TEST_F(KardexRulesTest, ABoundUserSeesOnlyItsCompanysDocuments) {
  addCompany("Otra Empresa SAS", id("900"));
  addWarehouse("Sur", "Otra Empresa SAS");
  movement(Mov::EP, "2024-02-10", "10:00:00", {{"A", 7, 5, "Sur"}}, "Otra Empresa SAS");
  addUser({.numero = id("8"), .correo = correo("8"), .empresa = "Comercial Andina", .sucursal = "Principal"});
  auto& s = login(correo("8"), "Clave-1");
  auto binding = inventory::kardex::bindingOf(common::context(s.session()));
  EXPECT_EQ(binding.empresa, "Comercial Andina");
  EXPECT_EQ(binding.sucursal, "Principal");

  auto bound = ofProduct(kardex(period(), binding), "A");
  auto free = ofProduct(kardex(period()), "A");
  // The other company's February entry into Sur is the one row a bound user loses.
  EXPECT_EQ(free.size(), bound.size() + 1);
  for (const Row& r : bound) EXPECT_NE(r.at("Bodega"), "Sur") << brief(r);
}

class CostReportTest : public KardexRulesTest {
 protected:
  // Per-product balances from desde to 2030 for one warehouse or all. Returns an empty row when
  // the product has none.
  Row cost(const std::string& plu, std::string desde, std::string bodega = "Todas") {
    auto f = period(std::move(desde), "2030-12-31");
    f.saldos = inventory::kardex::Saldos::PorProducto;
    f.bodega = std::move(bodega);
    inventory::kardex::Build build(tables(), f, {});
    for (const auto& step : build.steps()) step.run(db());
    for (const Row& r : toMaps(inventory::costRows(db(), build.tables())))
      if (r.at("Plu") == plu) return r;
    return {};
  }
};

TEST_F(CostReportTest, ValuesEachMovementAtItsLinesCost) {
  struct Case {
    const char* name;
    std::string desde, bodega;
    const char *entradas, *salidas, *saldo, *total;
  };
  // Whole history: in 10+4+5-1=18, out 3+5+4=12, cost 50+24-6-15-0=53. From February the cost is
  // 24-6-0=18. Principal alone: in 14, out 12, cost 24-5x6-0=-6.
  for (const Case& c : {
           // Everything in the period: 10x5 + 4x6 - 1x6 (adjustment) in, 3x5 + 4x0 (kit) out; the
           // transfer is neutral with both warehouses.
           Case{"whole history", "2000-01-01", "Todas", "18.00", "12.00", "6.00", "53.00"},
           // January counts in the quantities only.
           Case{"later start", "2024-02-01", "Todas", "18.00", "12.00", "6.00", "18.00"},
           // The transfer's origin alone: the transfer leaves at its cost.
           Case{"origin only", "2024-02-01", "Principal", "14.00", "12.00", "2.00", "-6.00"},
       }) {
    Row r = cost("A", c.desde, c.bodega);
    ASSERT_FALSE(r.empty()) << c.name;
    EXPECT_EQ(r.at("Entradas"), c.entradas) << c.name;
    EXPECT_EQ(r.at("Salidas"), c.salidas) << c.name;
    EXPECT_EQ(r.at("Saldo"), c.saldo) << c.name;
    EXPECT_EQ(r.at("TotalCostoInventario"), c.total) << c.name;
    // CostoActual is the product's cost of 5 set in SetUp, and no movement changes it.
    EXPECT_EQ(r.at("CostoActual"), "5.00") << c.name;
  }
}

// Only an empty value or a zero-padded yyyy-mm-dd that is a real calendar day passes, so Feb 29
// passes in 2024 but not in 2023.
TEST(KardexCutOff, TheSettingTakesNothingOrARealDate) {
  for (std::string_view ok : {"", "2012-07-05", "2024-02-29"})
    EXPECT_TRUE(inventory::kardex::isCutOffDate(ok)) << ok;
  for (std::string_view bad : {"2023-02-29", "05/07/2012", "2012-7-5", "2012-07-05 00:00", "hoy"})
    EXPECT_FALSE(inventory::kardex::isCutOffDate(bad)) << bad;
}
