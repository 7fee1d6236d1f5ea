// The receivables and payables report and the screen of what falls due, driven as a clerk does.
#include "common/permissions.h"
#include "printing/printing_fixture.h"
#include "treasury/TCarteraForm.h"
#include "treasury/TCarteraPendienteForm.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

class ReceivablesScreensTest : public PrintingTest {
 protected:
  // Customer 800's available credit (5) and the new customer's (1) are values no run would
  // compute, so any rewrite shows. The supplier 900 shares zone Sur with 8001 for the zone filter.
  ReceivablesScreensTest() {
    db().runScript(
        "UPDATE terceros SET Cupo = 100000, CupoDisponible = 5, Zona = 'Centro' WHERE NumeroIdentificacion = '800';"
        "INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, Cupo, CupoDisponible, Zona) VALUES "
        "('Cliente', '8001', 'Droguería Sur', 40000, 1, 'Sur'), ('Proveedor', '900', 'Molinos SA', 0, 0, 'Sur');");
  }

  // A registered document on credit falling due `dias` days from today.
  void owe(const std::string& documento, int numero, const std::string& tercero, double credito, int dias) {
    // Each document is dated 40 days back and falls due dias days from today, so a negative value
    // makes it overdue. Total and Credito are the same amount.
    db().query("INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Vencimiento, Tercero, "
               "Total, Credito) VALUES ('Comercial Andina', 'Principal', :D, :N, CURDATE() - INTERVAL 40 DAY, "
               "CURDATE() + INTERVAL :Dias DAY, :T, :C, :C)")
        .bind("D", documento)
        .bind("N", numero)
        .bind("T", tercero)
        .bind("C", credito)
        .bind("Dias", dias)
        .execute();
  }
  double cupoDisponible(const std::string& tercero) {
    return db()
        .query("SELECT CupoDisponible FROM terceros WHERE NumeroIdentificacion = :T")
        .bind("T", tercero)
        .one()
        .number("CupoDisponible");
  }
  ui::test::FormDriver cartera(ui::test::TestSession& s, const std::string& rol, const std::string& titulo) {
    // Due timers are run after opening so that work the form defers is done before the driver
    // reads it.
    s.perform([&] { treasury::abrirCartera(s.session(), rol, titulo); });
    s.runDueTimers();
    return s.form("TCarteraForm");
  }
  TCarteraPendienteForm& pendiente(ui::test::TestSession& s, bool automatico) {
    // The form reference is taken before opening, so a caller can check visibility even when an
    // automatic opening leaves the form hidden.
    auto& form = s.session().form<TCarteraPendienteForm>();
    s.perform([&] { treasury::abrirCarteraPendiente(s.session(), automatico); });
    return form;
  }
};

}  // namespace

TEST_F(ReceivablesScreensTest, TheReportPrintsWhatIsOwedAndOnlyAnUnfilteredRunRewritesTheCredit) {
  owe("FV", 1, "800", 30000, -3);  // overdue
  owe("FV", 2, "8001", 7000, 10);
  auto& s = clerk();
  auto f = cartera(s, "Cliente", "Cartera por cobrar");
  EXPECT_EQ(f.text("labelTercero"), "Cliente:");
  EXPECT_TRUE(f.visible("editVendedor"));

  f.type("editTercero", "800");
  f.click("botonConsultar");
  ASSERT_THAT(s.messages(), testing::IsEmpty());
  // The title passed in is shown with the CXC suffix of the receivables side.
  EXPECT_EQ(s.form("TReportForm").caption(), "Cartera por cobrar CXC");
  EXPECT_THAT(viewer(s).entrada().nombreArchivo, testing::StartsWith("Informe de cartera por cobrar CXC "));
  std::string pdf = text(s);
  EXPECT_THAT(pdf, HasSubstr("Tienda La 14"));
  EXPECT_THAT(pdf, HasSubstr("FV-1"));
  EXPECT_THAT(pdf, Not(HasSubstr("FV-2")));
  EXPECT_THAT(pdf, HasSubstr("Tercero: 800"));
  EXPECT_EQ(cupoDisponible("800"), 5);  // a filtered run does not know all they owe
  s.form("TReportForm").press(ui::Key::Esc);

  f.type("editTercero", "");
  // Customer 800 is in zone Centro and 8001 in zone Sur, so this run shows only FV-2.
  f.pick("comboZona", "Sur");
  f.click("botonConsultar");
  pdf = text(s);
  EXPECT_THAT(pdf, HasSubstr("FV-2"));
  EXPECT_THAT(pdf, Not(HasSubstr("FV-1")));
  // A zone filter leaves available credit untouched as well.
  EXPECT_EQ(cupoDisponible("8001"), 1);
  s.form("TReportForm").press(ui::Key::Esc);

  f.pick("comboZona", "Todas");
  f.click("botonConsultar");
  // Only the unfiltered run rewrites available credit as line less balance: 100000 - 30000 = 70000
  // and 40000 - 7000 = 33000.
  EXPECT_EQ(cupoDisponible("800"), 70000);
  EXPECT_EQ(cupoDisponible("8001"), 33000);
  // No table named like '%cartera_cxc' is left behind after the runs.
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                  "AND TABLE_NAME LIKE '%cartera_cxc'"),
            0);
}

TEST_F(ReceivablesScreensTest, NothingFoundAndNoPermissionAreTold) {
  owe("FV", 1, "800", 30000, 3);
  // The clerk built with this permission list is refused the receivables query before any search
  // runs.
  auto& s = clerk({perm::ConsultarCarteraPorCobrar});
  auto f = cartera(s, "Cliente", "Cartera por cobrar");
  f.click("botonConsultar");
  ASSERT_EQ(s.messages().size(), 1u);
  EXPECT_EQ(s.messages()[0], perm::kRefusal);
  s.clearMessages();

  // The payables side relabels the third-party box and hides the seller box. Supplier documents
  // are absent, so the query reports that nothing was found.
  auto p = cartera(s, "Proveedor", "Cartera por pagar");
  EXPECT_EQ(p.text("labelTercero"), "Proveedor:");
  EXPECT_FALSE(p.visible("editVendedor"));
  p.click("botonConsultar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No hay datos con esos fltros"));
}

TEST_F(ReceivablesScreensTest, WhatFallsDueShowsItselfAfterLoginOnlyWhenSomethingDoes) {
  owe("FV", 1, "800", 30000, 60);  // not this week
  auto& s = clerk();
  // Opening automatically stays hidden when nothing falls due in the current range.
  auto& form = pendiente(s, true);
  EXPECT_FALSE(form.visible());

  owe("FC", 1, "900", 5000, 0);
  // A supplier document due today now falls in range, so the same automatic opening shows the
  // form.
  pendiente(s, true);
  ASSERT_TRUE(form.visible());
  auto f = s.form("TCarteraPendienteForm");
  EXPECT_EQ(f.grid("gCobrar").rowCount(), 0u);
  ASSERT_EQ(f.grid("gPagar").rowCount(), 1u);
  EXPECT_EQ(f.grid("gPagar").text(0, "NumeroDocumento"), "FC-1");
  EXPECT_EQ(f.grid("gPagar").text(0, "Nombre"), "Molinos SA");
  // The payables page is the active one, since only payables has rows.
  EXPECT_EQ(form.pcCartera.activeIndex(), 1);
}

TEST_F(ReceivablesScreensTest, TheMenuAlwaysShowsWhatFallsDueAndRecordsTheVisit) {
  owe("FV", 1, "800", 30000, 0);
  auto& s = clerk();
  // Opened from the menu, the form shows even though only the receivables page has rows, and that
  // page is active.
  auto& form = pendiente(s, false);
  ASSERT_TRUE(form.visible());
  EXPECT_EQ(s.form("TCarteraPendienteForm").grid("gCobrar").rowCount(), 1u);
  EXPECT_EQ(form.pcCartera.activeIndex(), 0);
  // Each visit from the menu writes one audit row.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'INGRESA A CARTERA PENDIENTE' AND "
                  "Moduloafectado = 'CARTERA'"),
            1);
  s.perform([&] { form.close(); });

  auto& sin = clerk({perm::ConsultarCarteraPorPagar}, "8");
  // An automatic opening for a clerk without access stays silent; only the menu opening reports
  // the refusal.
  EXPECT_FALSE(pendiente(sin, true).visible());
  EXPECT_THAT(sin.messages(), testing::IsEmpty());
  pendiente(sin, false);
  EXPECT_THAT(sin.messages(), ElementsAre(perm::kRefusal));
}

TEST_F(ReceivablesScreensTest, TheDateSelectorWidensTheRange) {
  using namespace std::chrono;
  db().runScript(
      "INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Vencimiento, Tercero, Total, "
      "Credito) VALUES ('Comercial Andina', 'Principal', 'FV', 1, '2026-11-01', '2026-12-16', '800', 10, 10), "
      "('Comercial Andina', 'Principal', 'FV', 2, '2026-11-01', '2026-12-28', '800', 20, 20);");
  auto& s = clerk();
  auto& form = s.session().form<TCarteraPendienteForm>();
  // Today is pinned through setHoy, so the default range and the due dates are fixed relative to
  // each other.
  form.setHoy([] { return 2026y / December / 15; });
  pendiente(s, false);
  auto f = s.form("TCarteraPendienteForm");
  // The default range is the week around the pinned today; only FV-1 falls due within it.
  EXPECT_EQ(f.text("dateDesde"), "14/12/2026");
  EXPECT_EQ(f.text("dateHasta"), "20/12/2026");
  EXPECT_EQ(f.grid("gCobrar").rowCount(), 1u);
  f.click("botonRango");
  // The month choice moves the end of the range to the month's last day, which brings FV-2 in
  // after FV-1.
  s.form("TSelectorFechasForm").click("botonMes");
  EXPECT_EQ(f.text("dateHasta"), "31/12/2026");
  ASSERT_EQ(f.grid("gCobrar").rowCount(), 2u);
  EXPECT_EQ(f.grid("gCobrar").text(1, "NumeroDocumento"), "FV-2");
}
