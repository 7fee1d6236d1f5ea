// The cash count window: its lists, the printed count read back, the message when nothing is
// found, a bound user's company, and two sessions counting at once without mixing their lines.
#include <thread>

#include "common/permissions.h"
#include "common/session_context.h"
#include "common/work_tables.h"
#include "treasury/TArqueoCajaForm.h"
#include "treasury/cashcount_fixture.h"
#include "ui/combo.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// Seeds today's invoice for the default company plus a 777000 invoice of "Otra Empresa"/"Centro".
// Every screen test can then check that the other company's money stays out.
class CashCountScreenTest : public CashCountTest {
 protected:
  CashCountScreenTest() {
    // Today is read from the database server, so the seeded date matches the server's day even if
    // the test machine's clock differs.
    hoy = db().query("SELECT CAST(CURDATE() AS CHAR) AS d").one().text("d");
    addCompany("Otra Empresa", "900777");
    addBranch("Otra Empresa", "Centro");
    // Today: the window's own dates.
    const Doc factura{.numero = 1, .total = 116000, .pago = {.efectivo = 120000, .cambio = 4000}, .fecha = hoy};
    document(factura);
    line(factura, 2, 58000, "16");
    document({.numero = 1, .total = 777000, .pago = {.efectivo = 777000}, .fecha = hoy, .empresa = "Otra Empresa",
              .sucursal = "Centro"});
  }

  static const std::vector<std::string>& items(ui::test::FormDriver& f, const char* combo) {
    return f.widget<ui::Combo>(combo).items();
  }

  std::string hoy;
};

// runDueTimers runs before the lists are checked; the lists and default choices are asserted only
// after it.
TEST_F(CashCountScreenTest, TheWindowCountsTodayAndPrintsItOnHalfASheet) {
  auto& s = clerk();
  auto f = s.open<TArqueoCajaForm>();
  s.runDueTimers();
  EXPECT_EQ(f.caption(), "Arqueo de caja");
  EXPECT_THAT(items(f, "comboEmpresa"), ElementsAre("Todas", "Comercial Andina", "Otra Empresa"));
  EXPECT_THAT(items(f, "comboSucursal"), ElementsAre("Todas", "Centro", "Principal"));
  EXPECT_EQ(items(f, "comboUsuario").front(), "Todos");
  EXPECT_THAT(items(f, "comboIncluir"), ElementsAre("Todos", "Sólo facturas", "Sólo remisiones"));
  for (const char* combo : {"comboEmpresa", "comboSucursal", "comboUsuario", "comboIncluir"})
    EXPECT_EQ(f.widget<ui::Combo>(combo).itemIndex(), 0) << combo;
  EXPECT_EQ(f.text("dateDesde"), f.text("dateHasta"));

  f.pick("comboEmpresa", "Comercial Andina");
  f.click("botonGenerar");
  ASSERT_THAT(s.messages(), IsEmpty());
  // With "Comercial Andina" chosen, the printed text must show today's 116000 invoice (base
  // 100000, VAT 16000) and never the other company's 777000.
  EXPECT_EQ(s.form("TReportForm").caption(), "Arqueo de caja");
  const std::string impreso = text(s);
  for (const char* shown : {"Arqueo de caja", "Empresa: Comercial Andina", "Sucursal: Todas", "Usuario: Todos",
                            "GRAVADO 16%", "$ 100.000,00", "IVA 16%", "$ 16.000,00", "VENTAS EN EFECTIVO",
                            "$ 116.000,00", "EFECTIVO EN CAJA"})
    EXPECT_THAT(impreso, HasSubstr(shown));
  EXPECT_THAT(impreso, Not(HasSubstr("777.000")));
  // "Automatico" prints the count on half a letter sheet.
  auto pages = report::test::PdfProbe(pdf(s)).pages();
  ASSERT_FALSE(pages.empty());
  // A 396-point page is half of a letter sheet, since 11 in × 72 pt = 792.
  EXPECT_NEAR(pages[0].height, 396, 1);
  s.form("TReportForm").press(ui::Key::Esc);

  // A day with no documents must yield the error message instead of a report.
  f.type("dateDesde", "01/01/2001");
  f.type("dateHasta", "01/01/2001");
  f.click("botonGenerar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se encontró datos con esos filtros"));
  // Nothing of the runs is left behind in the database.
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                  "AND TABLE_NAME LIKE '%arqueo%'"),
            0);
  f.press(ui::Key::Esc);
  EXPECT_FALSE(f.visible());
}

// A user bound to one company is offered only that company and its branches. Generating without
// picking anything still leaves out the 777000.
TEST_F(CashCountScreenTest, ABoundUserIsOfferedAndCountsOnlyTheirCompany) {
  addUser({.numero = id("8"), .correo = correo("8"), .empresa = "Comercial Andina"});
  auto& s = login(correo("8"), "Clave-1");
  auto f = s.open<TArqueoCajaForm>();
  s.runDueTimers();
  EXPECT_THAT(items(f, "comboEmpresa"), ElementsAre("Comercial Andina"));
  EXPECT_THAT(items(f, "comboSucursal"), ElementsAre("Todas", "Principal"));
  f.click("botonGenerar");
  ASSERT_THAT(s.messages(), IsEmpty());
  const std::string pdf = text(s);
  EXPECT_THAT(pdf, HasSubstr("$ 116.000,00"));
  EXPECT_THAT(pdf, Not(HasSubstr("777.000")));
}

TEST_F(CashCountScreenTest, WithoutItsPermissionNothingIsCounted) {
  auto& s = clerk({perm::VerArqueoCaja});
  auto f = s.open<TArqueoCajaForm>();
  s.runDueTimers();
  f.click("botonGenerar");
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal)));
  // s.form throws when no report form is open, so the throw shows no report was produced.
  EXPECT_THROW(s.form("TReportForm"), std::exception);
}

// One shared table used to hold whichever run came last.
TEST_F(CashCountScreenTest, TwoSessionsCountingAtOnceKeepTheirOwnLines) {
  auto& a = clerk({}, "a");
  auto& b = clerk({}, "b");
  struct Run {
    common::SessionContext& ctx;
    treasury::arqueo::Filtro filtro;
    double total;
    int wrong = 0;
  };
  Run runs[] = {{common::context(a.session()), {.desde = hoy, .hasta = hoy, .empresa = "Comercial Andina"}, 116000},
                {common::context(b.session()), {.desde = hoy, .hasta = hoy, .empresa = "Otra Empresa"}, 777000}};
  // Each run makes 15 passes, each taking a company connection lease and its session's own work
  // table. It tallies wrong totals instead of asserting, and the tallies are checked only after
  // join.
  auto work = [](Run& run) {
    for (int i = 0; i < 15; ++i) {
      db::Lease c = run.ctx.company();
      Lineas found = lineas(treasury::arqueo::calcular(*c, common::workTable(run.ctx, "arqueo_data"), run.filtro));
      if (found["ENTRADAS 1 TOTAL VENTAS"] != run.total) ++run.wrong;
    }
  };
  // std::ref makes the thread update runs[1] itself; a copy would lose its wrong count.
  std::thread other(work, std::ref(runs[1]));
  work(runs[0]);
  other.join();
  EXPECT_EQ(runs[0].wrong, 0);
  EXPECT_EQ(runs[1].wrong, 0);
}

}  // namespace
