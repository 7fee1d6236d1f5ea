/*
 * Runs the inventory cost summary screen for two products that have one entry and one exit today.
 * It exports the summary once as .xls and once as .xlsx and reads both files back. The .xls keeps
 * raw field names, while the .xlsx uses display titles and a currency format. Each export adds one
 * audit row, and no work table matching _stock may remain afterwards.
 */
#include "common/date_text.h"
#include "inventory/TCostoInventarioForm.h"
#include "inventory/kardex_filters.h"
#include "inventory/kardex_fixture.h"
#include "xls/sheet_reader.h"

using testing::IsEmpty;

namespace {

class CostExportTest : public KardexTest {};

TEST_F(CostExportTest, TheCostSummaryIsExportedInTheChosenPresentation) {
  addProduct({.plu = "A", .costo = 5});
  addProduct({.plu = "B", .costo = 7});
  const std::string hoy = inventory::kardex::isoDate(common::today());
  movement(Mov::EP, hoy, "08:00:00", {{"A", 10, 5}, {"B", 4, 7}});
  movement(Mov::SP, hoy, "09:00:00", {{"A", 3, 5}});
  addUser({.numero = id("5"), .correo = correo("5")});
  auto& s = login(correo("5"), "Clave-1");
  auto c = s.open<TCostoInventarioForm>();
  // Running the timers due within 300 lets the form finish loading before the presentation is
  // picked.
  s.runDueTimers(300);

  c.pick("comboPresentacion", "Microsoft Excel");
  c.click("bConsultar");
  s.runDueTimers(2000);
  EXPECT_THAT(s.messages(), IsEmpty());
  ASSERT_EQ(s.downloads().size(), 1u);
  EXPECT_EQ(s.downloads()[0].name, nit() + "-Informe de costo de inventario.xls");
  // substr(6) strips the six characters of /ui/r/ to get the resource id; the lambda reads the
  // latest download each time it runs, so it serves both exports.
  auto archivo = [&] { return s.session().resource(s.downloads().back().url.substr(6))->path; };
  auto filas = vq::test::readXls(archivo())["rows"];
  // A has 10 in and 3 out, so Saldo 7 and total 7 x 5 = 35; B has Saldo 4 and 4 x 7 = 28; prices
  // are twice the costs.
  EXPECT_EQ(filas, nlohmann::json::parse(R"([["Plu", "Nombre", "CostoActual", "PrecioActual", "Saldo", "TotalCostoInventario"],
                                              ["A", "Producto A", 5, 10, 7, 35],
                                              ["B", "Producto B", 7, 14, 4, 28]])"));

  c.pick("comboPresentacion", "Microsoft Excel (.xlsx)");
  c.click("bConsultar");
  s.runDueTimers(2000);
  EXPECT_THAT(s.messages(), IsEmpty());
  ASSERT_EQ(s.downloads().size(), 2u);
  EXPECT_EQ(s.downloads()[1].name, nit() + "-Informe de costo de inventario.xlsx");
  auto libro = vq::test::readXlsx(archivo())["rows"];
  ASSERT_EQ(libro.size(), 3u);
  EXPECT_EQ(libro[0][1]["v"], "Producto");
  EXPECT_EQ(libro[0][5]["v"], "Costo total");
  EXPECT_EQ(libro[1][5]["v"], 35);
  EXPECT_EQ(libro[1][5]["f"], "$#,##0.00");

  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = "
                  "'EXPORTA INFORME DE COSTO DE INVENTARIO A EXCEL' AND RegistroAfectado = 'VARIOS'"),
            2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                  "TABLE_NAME LIKE '%\\_stock%'"),
            0);
}

}  // namespace
