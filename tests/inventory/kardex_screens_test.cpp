/*
 * Screen tests for the kardex, inventory-cost and inventory-reconstruction forms, driven through a
 * test session that types, clicks, presses keys and advances the clock. The fixture adds product A
 * and keeps today's date as ISO text. Each test logs in one clerk and opens a form in that
 * session, then checks the progress label, the messages the session collected and whether a report
 * viewer opened. It also checks that no work tables matching "_stock" are left in the schema. A
 * kardex run moves one step per clock advance, so checks placed between advance calls see its
 * intermediate progress.
 */
#include <fstream>

#include "common/date_text.h"
#include "inventory/TCostoInventarioForm.h"
#include "inventory/TKardexForm.h"
#include "inventory/TReconstruccionInventarioForm.h"
#include "inventory/kardex_filters.h"
#include "kardex_fixture.h"
#include "printing/TReportForm.h"
#include "report/pdf_probe.h"

using testing::HasSubstr;
using testing::StartsWith;

class KardexScreensTest : public KardexTest {
 protected:
  void SetUp() override {
    KardexTest::SetUp();
    // Product A with cost 5 is the only product each test starts with, and every movement below
    // refers to it by its PLU.
    addProduct({.plu = "A", .costo = 5});
    // Kept as ISO text so movement() can take it in the same form as the fixed dates other tests
    // pass.
    hoy = inventory::kardex::isoDate(common::today());
  }

  ui::test::TestSession& clerk() {
    // Each test calls this once; every form is then opened in the returned session, whose messages
    // collect across forms.
    addUser({.numero = id("5"), .correo = correo("5")});
    return login(correo("5"), "Clave-1");
  }

  // A small "Kardex" template of the company: one line per row of the row set.
  void kardexTemplate() {
    // The template is written under the start folder's Reports directory for the company's nit,
    // where the kardex print is expected to find it.
    auto folder = site->startFolder / "Reports" / nit();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Kardex.fr3")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"4.5\" ReportOptions.Name=\"Kardex\">"
           "<TfrxReportPage Name=\"Pagina\" PaperWidth=\"215.9\" PaperHeight=\"279.4\" PaperSize=\"1\" "
           "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">"
           "<TfrxMasterData Name=\"Lineas\" Height=\"16\" Left=\"0\" Top=\"30\" Width=\"740\" DataSetName=\"stock\" "
           "RowCount=\"0\"><TfrxMemoView Name=\"Linea\" Left=\"0\" Top=\"0\" Width=\"740\" Height=\"16\" "
           "Font.Name=\"Arial\" Font.Height=\"-10\" Text=\"[stock.&#34;Documento&#34;] [stock.&#34;Bodega&#34;] "
           "saldo [stock.&#34;Saldo&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n";
  }

  std::int64_t workTables() {
    // The backslash escapes the underscore, which LIKE would otherwise match as any one character.
    // The tests expect 0 here after every finished, cancelled or refused run.
    return count("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                 "TABLE_NAME LIKE '%\\_stock%'");
  }

  std::string hoy;
};

TEST_F(KardexScreensTest, TheKardexShowsItsProgressAndPrintsTheRows) {
  kardexTemplate();
  movement(Mov::EP, hoy, "08:00:00", {{"A", 10, 5}});
  movement(Mov::SP, hoy, "09:00:00", {{"A", 3, 5}});
  auto& s = clerk();
  auto f = s.open<TKardexForm>();
  // Lets the form's opening timers fire before anything is typed.
  s.runDueTimers(300);
  f.type("editCodigo", "A");
  f.leave("editCodigo");
  // Choosing these balances raises an information message, which is checked and then cleared so
  // the later empty check covers only the query.
  f.pick("comboSaldos", "Por transacción y producto");
  EXPECT_THAT(s.messages(), testing::ElementsAre(StartsWith("INFORMACIÓN: Al seleccionar saldos")));
  s.clearMessages();

  f.click("bConsultar");
  // Right after the click, step 1 is already shown and the button is disabled, so a second click
  // cannot start a parallel run.
  EXPECT_THAT(f.text("labelProgreso"), StartsWith("Consultando... Esto puede tardar"));
  EXPECT_THAT(f.text("labelProgreso"), HasSubstr("Paso 1 de"));
  EXPECT_FALSE(f.enabled("bConsultar"));
  s.advance(10);
  EXPECT_THAT(f.text("labelProgreso"), HasSubstr("Paso 2 de"));
  s.runDueTimers(2000);

  EXPECT_THAT(s.messages(), testing::IsEmpty());
  EXPECT_EQ(f.text("labelProgreso"), "");
  auto* viewer = s.session().find<TReportForm>();
  ASSERT_NE(viewer, nullptr);
  std::string pdf = report::test::PdfProbe(viewer->entrada().archivo).text();
  // Traced balances in Principal: entry EP-1 of 10 gives 10, and exit SP-1 of 3 leaves 10 − 3 = 7.
  EXPECT_THAT(pdf, HasSubstr("EP-1 Principal saldo 10"));
  EXPECT_THAT(pdf, HasSubstr("SP-1 Principal saldo 7"));
  EXPECT_EQ(workTables(), 0);
}

TEST_F(KardexScreensTest, CancellingStopsTheRunDropsItsTablesAndPrintsNothing) {
  movement(Mov::EP, hoy, "08:00:00", {{"A", 10, 5}});
  auto& s = clerk();
  auto f = s.open<TKardexForm>();
  s.runDueTimers(300);
  f.click("bConsultar");
  s.advance(10);
  s.advance(10);
  // Two steps in, the run has created its work tables, so the zero checked after cancelling shows
  // they were dropped.
  EXPECT_GT(workTables(), 0);
  f.click("bCancelar");
  s.runDueTimers(2000);
  EXPECT_EQ(f.text("labelProgreso"), "");
  EXPECT_TRUE(f.enabled("bConsultar"));
  EXPECT_EQ(s.session().find<TReportForm>(), nullptr);
  EXPECT_EQ(workTables(), 0);

  // Leaving the screen mid-run stops it too.
  f.click("bConsultar");
  s.advance(10);
  // Esc closes the form mid-run, which must stop the run as cancel does: no viewer opens and no
  // tables remain.
  f.press(ui::Key::Esc);
  s.runDueTimers(2000);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(s.session().find<TReportForm>(), nullptr);
  EXPECT_EQ(workTables(), 0);
}

TEST_F(KardexScreensTest, RefusalsOfTheReportScreens) {
  auto& s = clerk();
  auto k = s.open<TKardexForm>();
  s.runDueTimers(300);
  k.type("editCodigo", "ZZZ");
  k.leave("editCodigo");
  k.type("editCodigo", "");
  k.leave("editCodigo");
  EXPECT_EQ(k.text("editCodigo"), "Todos");
  k.click("editCodigo");  // the screen may open with the focus in the box: a click empties it
  EXPECT_EQ(k.text("editCodigo"), "");
  k.leave("editCodigo");
  // With no movements yet, the query finds nothing and raises the no-data error.
  k.click("bConsultar");
  s.runDueTimers(2000);
  // More rows than a print takes: said before they are read.
  movement(Mov::EP, hoy, "08:00:00", {{"A", 10, 5}});
  movement(Mov::SP, hoy, "09:00:00", {{"A", 3, 5}});
  // With one row allowed per dataset, the two movements exceed the budget, and the run is refused
  // with the count before any rows are read.
  site->print.budget.rowsPerDataset = 1;
  k.click("bConsultar");
  s.runDueTimers(2000);

  auto c = s.open<TCostoInventarioForm>();
  s.runDueTimers(300);
  // The cost screen opens with 01/01/2000 as its from-date.
  EXPECT_EQ(c.text("dateDesde"), "01/01/2000");
  // Messages collect across both screens in the order they were raised: unknown code, empty query,
  // then over budget.
  EXPECT_THAT(s.messages(), testing::ElementsAre("ERROR: No existen productos identificados con éste código PLU",
                                                 "ERROR: No se encontró datos con esos filtros",
                                                 StartsWith("ERROR: El kárdex tiene 2 movimientos y se imprimen hasta 1.")));
  EXPECT_EQ(workTables(), 0);
}

TEST_F(KardexScreensTest, TheReconstructionRunsAtOnceAndSaysSo) {
  // The entry is dated in the past and the quantities are then overwritten with 99, so only a
  // recomputation from the movement can give back 10.
  movement(Mov::EP, "2024-03-01", "08:00:00", {{"A", 10, 5}});
  set("UPDATE productos SET Stock = 99, Principal = 99");
  auto& s = clerk();
  auto f = s.open<TReconstruccionInventarioForm>();
  s.runDueTimers(300);
  f.click("bReconstruir");
  // The reconstruction shows progress on the click and finishes within the next timer pass, with
  // no step-by-step advance.
  EXPECT_THAT(f.text("labelProgreso"), StartsWith("Consultando..."));
  s.runDueTimers(300);
  EXPECT_THAT(s.messages(), testing::ElementsAre("CONFIRMACIÓN: Reconstrucción de inventarios ejecutada exitosamente"));
  EXPECT_EQ(product("A", "Stock"), 10);
  EXPECT_EQ(product("A", "Principal"), 10);
  EXPECT_EQ(f.text("labelProgreso"), "");
}
