// The documents report: its filters, its three layouts read back from the PDF, the months of
// two years, a user without the cost permission, a user bound to a company or branch, the box
// warnings and the work table left behind.
#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <tuple>

#include "common/permissions.h"
#include "common/session_context.h"
#include "common/work_tables.h"
#include "documents/TInformeDocumentosForm.h"
#include "documents/documents_report.h"
#include "masterdata/TConsultaTercerosForm.h"
#include "printing_fixture.h"
#include "report/locale.h"
#include "ui/combo.h"

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// Adds the report's data and helpers to PrintingTest. informe opens the screen, generar runs the
// report from the screen and returns the PDF text, filas calls documentsReport directly, and
// column and amounts read a Dataset.
class InformeDocumentosTest : public PrintingTest {
 protected:
  InformeDocumentosTest() {
    // Sales invoices of Comercial Andina / Principal: two registered in January 2026, one
    // voided in February, one registered in January 2025; one invoice of another branch and
    // one of another company; a delivery note, which an invoice report leaves out.
    db().runScript(
        "INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Usuario, Vendedor,"
        " Tercero, SubTotal, Iva, Total, CostoTotal, ValorUtilidad, Efectivo, Credito) VALUES"
        " ('Registrada', 'Comercial Andina', 'Principal', 'FV', 1, '2026-01-15', 'U1', 'V1', '800',"
        "  840, 160, 1000, 600, 400, 1000, 0),"
        " ('Registrada', 'Comercial Andina', 'Principal', 'FV', 2, '2026-01-20', 'U2', 'V1', '*',"
        "  420, 80, 500, 300, 200, 0, 500),"
        " ('Anulada', 'Comercial Andina', 'Principal', 'FV', 3, '2026-02-03', 'U1', 'V2', '800',"
        "  588, 112, 700, 350, 350, 0, 700),"
        " ('Registrada', 'Comercial Andina', 'Principal', 'FV', 4, '2025-01-10', 'U1', 'V2', '800',"
        "  210, 40, 250, 100, 150, 0, 250),"
        " ('Registrada', 'Comercial Andina', 'Sur', 'FV', 1, '2026-01-15', 'U1', 'V1', '800',"
        "  8000, 1999, 9999, 10, 9989, 9999, 0),"
        " ('Registrada', 'Otra Empresa', 'Lejana', 'FV', 1, '2026-01-15', 'U1', 'V1', '800',"
        "  7000, 777, 7777, 10, 7767, 7777, 0),"
        " ('Registrada', 'Comercial Andina', 'Principal', 'RV', 1, '2026-01-15', 'U1', 'V1', '800',"
        "  5000, 555, 5555, 10, 5545, 5555, 0);"
        "INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad,"
        " Costo, PrecioConDescuento) VALUES"
        " ('Comercial Andina', 'Principal', 'FV', 1, 'P1', 'P1', 'Arroz Diana', 2, 200, 300),"
        " ('Comercial Andina', 'Principal', 'FV', 1, 'P3', 'P3', 'Aceite', 4, 50, 100),"
        " ('Comercial Andina', 'Principal', 'FV', 2, 'P2', 'P2', 'Celular', 1, 300, 500),"
        " ('Comercial Andina', 'Principal', 'FV', 3, 'P1', 'P1', 'Arroz Diana', 1, 350, 700),"
        " ('Comercial Andina', 'Principal', 'FV', 4, 'P1', 'P1', 'Arroz Diana', 1, 100, 250);");
    // Users are copied into the database every account shares: their numbers are this test's own.
    for (const auto& [marca, nombre, numero] : {std::tuple{"V1", "Vera Vendedora", vendedor1()},
                                                std::tuple{"V2", "Victor Vendedor", vendedor2()}}) {
      // Sellers are users with permisos "-"; their generated numbers then replace the V1 and V2
      // markers in the inserted headers.
      addUser({.numero = numero, .nombre = nombre, .permisos = "-"});
      db().query("UPDATE documentos_maestro SET Vendedor = :Numero WHERE Vendedor = :Marca")
          .bind("Numero", numero)
          .bind("Marca", marca)
          .execute();
    }
  }

  // Seller numbers come from id(), like any user of this test.
  std::string vendedor1() const { return id("51"); }
  std::string vendedor2() const { return id("52"); }

  ui::test::FormDriver informe(ui::test::TestSession& s) {
    s.perform([&] {
      // Opens the report for sales invoices, giving the singular name, the plural and the code FV.
      s.session().form<TInformeDocumentosForm>().abrir("Factura de Venta", "Facturas de Venta", "FV");
    });
    s.runDueTimers();
    return s.form("TInformeDocumentosForm");
  }

  // Generates with the dates and the layout given and gives the PDF's text ("" when nothing printed).
  std::string generar(ui::test::TestSession& s, ui::test::FormDriver& f, const std::string& desde,
                      const std::string& hasta, const std::string& opciones, const std::string& agrupar = "Por día") {
    // Messages are cleared first, so any message after the click means the report was refused.
    s.clearMessages();
    f.type("dateDesde", desde);
    f.type("dateHasta", hasta);
    f.pick("comboOpciones", opciones);
    // The grouping combo is picked only for Con gráficas, the one layout that shows it.
    if (opciones == "Con gráficas") f.pick("comboAgrupar", agrupar);
    f.click("botonGenerar");
    if (!s.messages().empty()) return "";
    EXPECT_EQ(s.form("TReportForm").caption(), "Informe de Facturas de Venta");
    // The viewer is closed with Esc before the PDF's text is read.
    s.form("TReportForm").press(ui::Key::Esc);
    return text(s);
  }

  // The rows of the report as the template receives them.
  report::Dataset filas(ui::test::TestSession& s, documents::ReportFilter filtro) {
    report::Dataset out;
    // Runs inside perform so the report sees this session's context.
    s.perform([&] { out = documents::documentsReport(common::context(s.session()), filtro); });
    return out;
  }

  static std::vector<std::string> column(const report::Dataset& d, const std::string& field) {
    // When the field is absent, i ends at fields.size() and every row reads "<no field>".
    std::size_t i = 0;
    while (i < d.fields.size() && d.fields[i].name != field) ++i;
    std::vector<std::string> out;
    for (const auto& row : d.rows)
      out.push_back(i < d.fields.size() ? row[i].toText(report::Locale::colombia()) : "<no field>");
    return out;
  }
  static std::vector<double> amounts(const report::Dataset& d, const std::string& field) {
    std::vector<double> out;
    // An empty text counts as 0.
    for (const std::string& text : column(d, field)) out.push_back(std::stod(text.empty() ? "0" : text));
    return out;
  }

  std::int64_t workTables() {
    // Counts the work tables, whose names end in _documentos; the backslash makes LIKE match a
    // literal underscore.
    return count("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                 "AND TABLE_NAME LIKE '%\\_documentos'");
  }
};

TEST_F(InformeDocumentosTest, TheGeneralListTotalsTheRegisteredDocumentsOfTheTypeCompanyAndDates) {
  auto& s = clerk();
  auto f = informe(s);
  EXPECT_EQ(f.caption(), "Informe de Facturas de Venta");
  // The grouping combo stays hidden in the General layout.
  EXPECT_FALSE(f.visible("comboAgrupar"));
  f.pick("comboSucursal", "Principal");
  std::string pdf = generar(s, f, "01/01/2026", "31/12/2026", "General");
  EXPECT_THAT(pdf, HasSubstr("Informe de Facturas de Venta"));
  EXPECT_THAT(pdf, HasSubstr("Tienda La 14"));
  EXPECT_THAT(pdf, HasSubstr("Vera Vendedora"));
  EXPECT_THAT(pdf, HasSubstr("Anulada"));
  // Three documents of Principal in 2026 are counted, the voided one included.
  EXPECT_THAT(pdf, HasSubstr("Documentos: 3"));
  // Registered only: 1000 + 500; costs 600 + 300, profit 400 + 200.
  EXPECT_THAT(pdf, HasSubstr("$ 1.500,00"));
  // 900 is the cost 600 + 300, and 600 is the profit 400 + 200.
  EXPECT_THAT(pdf, HasSubstr("$ 900,00"));
  EXPECT_THAT(pdf, HasSubstr("$ 600,00"));
  // Not the other branch's, company's, type's or year's.
  for (const char* ajeno : {"9.999", "7.777", "5.555", "250,00"}) EXPECT_THAT(pdf, Not(HasSubstr(ajeno))) << ajeno;
  // The viewer offers a file named after the report.
  EXPECT_THAT(viewer(s).entrada().nombreArchivo, testing::StartsWith("Informe de Facturas de Venta "));
}

TEST_F(InformeDocumentosTest, EachFilterComparesTheWholeValue) {
  auto& s = clerk();
  informe(s);
  struct Case {
    const char* what;
    documents::ReportFilter filtro;
    std::vector<std::string> numeros;
  };
  // base covers every company and branch over 2025 and 2026; with applies one change to a copy of
  // it.
  auto base = [] {
    return documents::ReportFilter{.codigo = "FV", .desde = "2025-01-01", .hasta = "2026-12-31"};
  };
  auto with = [&](auto change) {
    documents::ReportFilter f = base();
    change(f);
    return f;
  };
  // Rows come by date: invoice 4 of 2025, the three number 1 of 15 January, then 2 and the voided
  // 3. Crédito keeps the invoices with credit (4, 2, 3), Efectivo keeps the three paid in cash,
  // tercero 80 must not match 800, and both date bounds are included.
  const Case cases[] = {
      {"everything of every company", base(), {"4", "1", "1", "1", "2", "3"}},
      {"Crédito", with([](auto& f) { f.formaPago = "Crédito"; }), {"4", "2", "3"}},
      {"Efectivo", with([](auto& f) { f.formaPago = "Efectivo"; }), {"1", "1", "1"}},
      {"branch", with([](auto& f) { f.sucursal = "Principal"; }), {"4", "1", "2", "3"}},
      {"company", with([](auto& f) { f.empresa = "Otra Empresa"; }), {"1"}},
      {"third party 80 is not 800", with([](auto& f) { f.tercero = "80"; }), {}},
      {"third party", with([](auto& f) { f.tercero = "*"; }), {"2"}},
      {"user", with([](auto& f) { f.usuario = "U2"; }), {"2"}},
      {"seller", with([&](auto& f) { f.vendedor = vendedor2(); f.sucursal = "Principal"; }), {"4", "3"}},
      {"dates both included", with([](auto& f) { f.desde = "2026-01-20"; f.hasta = "2026-02-03"; }), {"2", "3"}},
  };
  // Each case compares the Numero column, order included.
  for (const Case& c : cases) EXPECT_EQ(column(filas(s, c.filtro), "Numero"), c.numeros) << c.what;
}

TEST_F(InformeDocumentosTest, TheDetailedListShowsTheLinesAndCountsEachDocumentOnce) {
  auto& s = clerk();
  auto f = informe(s);
  f.pick("comboSucursal", "Principal");
  std::string pdf = generar(s, f, "01/01/2026", "31/12/2026", "Con detalle");
  for (const char* linea : {"Arroz Diana", "Aceite", "Celular", "Tienda La 14"}) EXPECT_THAT(pdf, HasSubstr(linea));
  EXPECT_THAT(pdf, HasSubstr("Documentos: 3"));
  // Three documents and four lines: invoice 1 has two lines, invoices 2 and 3 one each.
  EXPECT_THAT(pdf, HasSubstr("Líneas: 4"));
  // Document totals once each, of the registered (1000 + 500); their lines 2x300 + 4x100 + 500.
  EXPECT_THAT(pdf, ContainsRegex("Total de los registrados: +\\$ 1\\.500,00"));
  EXPECT_THAT(pdf, ContainsRegex("Valor de las líneas de los registrados: +\\$ 1\\.500,00"));
  EXPECT_THAT(pdf, ContainsRegex("Costo total de los registrados: +\\$ 900,00"));
}

// Months of two years were summed together and came out in no order.
TEST_F(InformeDocumentosTest, ChartsByMonthKeepTheYearsApartWithSpanishNames) {
  auto& s = clerk();
  auto f = informe(s);
  // Choosing Con gráficas shows the grouping combo.
  f.pick("comboOpciones", "Con gráficas");
  EXPECT_TRUE(f.visible("comboAgrupar"));

  auto porMes = filas(s, {.codigo = "FV", .sucursal = "Principal", .desde = "2025-01-01", .hasta = "2026-12-31",
                          .opciones = documents::ReportLayout::ConGraficas,
                          .agrupar = documents::ReportGrouping::PorMes});
  EXPECT_THAT(column(porMes, "Fecha"), ElementsAre("Enero 2025", "Enero 2026"));  // February holds only a voided one
  // 250 for January 2025 and 1000 + 500 for January 2026.
  EXPECT_THAT(amounts(porMes, "ValorVenta"), ElementsAre(250, 1500));
  auto unAnio = filas(s, {.codigo = "FV", .sucursal = "Principal", .desde = "2026-01-01", .hasta = "2026-12-31",
                          .opciones = documents::ReportLayout::ConGraficas,
                          .agrupar = documents::ReportGrouping::PorMes});
  // Within a single year the month name carries no year.
  EXPECT_THAT(column(unAnio, "Fecha"), ElementsAre("Enero"));
  auto porAnio = filas(s, {.codigo = "FV", .sucursal = "Principal", .desde = "2025-01-01", .hasta = "2026-12-31",
                           .opciones = documents::ReportLayout::ConGraficas,
                           .agrupar = documents::ReportGrouping::PorAnio});
  EXPECT_THAT(column(porAnio, "Fecha"), ElementsAre("2025", "2026"));
  // Profit 150 in 2025 and 400 + 200 = 600 in 2026.
  EXPECT_THAT(amounts(porAnio, "ValorUtilidad"), ElementsAre(150, 600));

  // With every branch, the PDF is generated by month and then by day for January 2026, each
  // checked for order.
  f.pick("comboSucursal", "Todas");
  std::string pdf = generar(s, f, "01/01/2025", "31/12/2026", "Con gráficas", "Por mes");
  EXPECT_LT(pdf.find("Enero 2025"), pdf.find("Enero 2026"));
  pdf = generar(s, f, "01/01/2026", "31/01/2026", "Con gráficas", "Por día");
  EXPECT_LT(pdf.find("15/01/2026"), pdf.find("20/01/2026"));
  // 15/01 holds the other branch's and company's invoices too: 1000 + 9999 + 7777.
  EXPECT_THAT(pdf, HasSubstr("$ 18.776,00"));
}

TEST_F(InformeDocumentosTest, WithoutTheCostPermissionNoCostOrProfitIsPrinted) {
  // This clerk lacks EditarProductos, and the report must then print no cost or profit.
  auto& s = clerk({perm::EditarProductos});
  auto f = informe(s);
  f.pick("comboSucursal", "Principal");
  for (const char* opciones : {"General", "Con detalle", "Con gráficas"}) {
    std::string pdf = generar(s, f, "01/01/2026", "31/12/2026", opciones);
    EXPECT_THAT(pdf, HasSubstr("$ 1.500,00")) << opciones;
    EXPECT_THAT(pdf, Not(HasSubstr("Costo"))) << opciones;
    EXPECT_THAT(pdf, Not(HasSubstr("Utilidad"))) << opciones;
    // The cost 900 and the profits 350 and 200 must appear in no layout.
    for (const char* costo : {"900,00", "350,00", "200,00"}) EXPECT_THAT(pdf, Not(HasSubstr(costo))) << opciones;
  }
  // With no branch given, the rows cover every company's and branch's lines.
  auto rows = filas(s, {.codigo = "FV", .desde = "2026-01-01", .hasta = "2026-12-31",
                        .opciones = documents::ReportLayout::ConDetalle});
  // The lines' own cost columns too, which share the header's names.
  std::set<std::string> costos = {"CostoTotal", "ValorUtilidad", "Costo", "CostoGravado"};
  std::size_t vistos = 0;
  for (std::size_t i = 0; i < rows.fields.size(); ++i) {
    if (!costos.count(rows.fields[i].name)) continue;
    ++vistos;
    for (const auto& row : rows.rows) EXPECT_TRUE(row[i].isNull()) << rows.fields[i].name;
  }
  // Five columns match the four names, since header and line columns share names; each must be
  // null in every row.
  EXPECT_EQ(vistos, 5u);
}

TEST_F(InformeDocumentosTest, ABoundUserIsOfferedAndGivenOnlyItsCompanyAndBranch) {
  // An extra company and branches give the combos entries that a bound user must not be offered.
  addCompany("Otra Empresa", "900555");
  addBranch("Comercial Andina", "Sur");
  addBranch("Otra Empresa", "Lejana");
  // User 8 is bound to a company and a branch; user 9 only to a company.
  addUser({.numero = id("8"), .correo = correo("8"), .empresa = "Comercial Andina", .sucursal = "Principal"});
  addUser({.numero = id("9"), .correo = correo("9"), .empresa = "Comercial Andina"});
  auto& sucursal = login(correo("8"), "Clave-1");
  auto f = informe(sucursal);
  EXPECT_THAT(f.widget<ui::Combo>("comboEmpresa").items(), ElementsAre("Comercial Andina"));
  EXPECT_THAT(f.widget<ui::Combo>("comboSucursal").items(), ElementsAre("Principal"));
  // Whatever reaches the report, the rows stay the user's company and branch.
  auto rows = filas(sucursal, {.codigo = "FV", .empresa = "Todas", .sucursal = "Todas", .desde = "2025-01-01",
                               .hasta = "2026-12-31"});
  // Even when Todas is asked for, every row is Principal's: FV 1 to 4.
  EXPECT_THAT(column(rows, "Sucursal"), testing::Each("Principal"));
  EXPECT_EQ(rows.rows.size(), 4u);
  // Asking for another company gives no rows.
  EXPECT_THAT(filas(sucursal, {.codigo = "FV", .empresa = "Otra Empresa", .desde = "2025-01-01",
                               .hasta = "2026-12-31"}).rows, IsEmpty());

  // The company-bound user logs in with vIdSucursal set to Principal, yet is offered every branch
  // of its company.
  auto& empresa = login(correo("9"), "Clave-1", {{"vIdSucursal", "Principal"}});
  f = informe(empresa);
  EXPECT_THAT(f.widget<ui::Combo>("comboEmpresa").items(), ElementsAre("Comercial Andina"));
  EXPECT_THAT(f.widget<ui::Combo>("comboSucursal").items(), ElementsAre("Todas", "Principal", "Sur"));
  rows = filas(empresa, {.codigo = "FV", .desde = "2025-01-01", .hasta = "2026-12-31"});
  EXPECT_THAT(column(rows, "Empresa"), testing::Each("Comercial Andina"));
  // 5 rows: Principal's four and Sur's one, none of Otra Empresa's.
  EXPECT_EQ(rows.rows.size(), 5u);
}

TEST_F(InformeDocumentosTest, BoxesLookUpWhatIsTypedAndEmptyBoxesMeanEveryone) {
  auto& s = clerk();
  auto f = informe(s);
  struct Case {
    const char* caja;
    const char* numero;
    const char* error;
  };
  // The seller number is held in a named string so its c_str pointer stays valid through the loop.
  const std::string vendedor = vendedor1();
  const Case cases[] = {
      {"editTercero", "801", "ERROR: No existen terceros identificados con éste númro de identificación"},
      {"editUsuario", "X1", "ERROR: No existen usuarios identificados con éste número de identificación"},
      {"editVendedor", "X2", "ERROR: No existen vendedores identificados con éste número de identificación"},
      {"editTercero", "800", nullptr},
      {"editVendedor", vendedor.c_str(), nullptr},
  };
  for (const Case& c : cases) {
    s.clearMessages();
    EXPECT_EQ(f.text(c.caja), "Todos") << c.caja;
    f.click(c.caja);
    EXPECT_EQ(f.text(c.caja), "") << c.caja;
    f.type(c.caja, c.numero);
    f.leave(c.caja);
    // An unknown number gives its error and keeps the focus in the box.
    if (c.error) {
      EXPECT_THAT(s.messages(), ElementsAre(c.error)) << c.numero;
      EXPECT_EQ(s.focused(), std::string("TInformeDocumentosForm.") + c.caja) << c.numero;
    } else {
      EXPECT_THAT(s.messages(), IsEmpty()) << c.numero;
    }
    f.type(c.caja, "");
    f.leave(c.caja);
    EXPECT_EQ(f.text(c.caja), "Todos") << c.caja;
  }
}

TEST_F(InformeDocumentosTest, ThePickersWriteTheChosenNumberIntoTheirBox) {
  auto& s = clerk();
  auto f = informe(s);
  struct Case {
    std::function<void()> abrir;
    const char* picker;
    const char* grid;
    const char* salir;
    const char* caption;
    const char* caja;
  };
  // F4 opens the third-party picker, F2 the sellers and botonUsuarios the users; the last two
  // share one picker form with different captions.
  const Case cases[] = {
      {[&] { f.press(ui::Key::F4); }, "TConsultaTercerosForm", "gTerceros", "imagenSalir",
       "Consulta rápida de terceros", "editTercero"},
      {[&] { f.press(ui::Key::F2); }, "TConsultaUsuariosForm", "gUsuarios", "bSalir",
       "Consulta rápida de vendedoress", "editVendedor"},
      {[&] { f.click("botonUsuarios"); }, "TConsultaUsuariosForm", "gUsuarios", "bSalir",
       "Consulta rápida de usuarios", "editUsuario"},
  };
  for (const Case& c : cases) {
    c.abrir();
    s.runDueTimers();
    auto picker = s.form(c.picker);
    EXPECT_TRUE(picker.visible()) << c.caption;
    EXPECT_EQ(picker.caption(), c.caption);
    auto grid = picker.grid(c.grid);
    ASSERT_GT(grid.rowCount(), 0u) << c.caption;
    // The first row is selected, and its NumeroIdentificacion must be in the box after the exit
    // button.
    grid.select(0);
    std::string elegido = grid.text(0, "NumeroIdentificacion");
    picker.click(c.salir);
    EXPECT_EQ(f.text(c.caja), elegido) << c.caption;
  }
  // The third-party picker records this report as its opener.
  EXPECT_EQ(s.session().form<TConsultaTercerosForm>().opener(), "InformeDocumentos");
}

TEST_F(InformeDocumentosTest, NothingFoundIsSaidAndLeavingDropsTheWorkTable) {
  auto& s = clerk();
  auto f = informe(s);
  // No invoice falls in 2020, so nothing prints and the message says so.
  EXPECT_EQ(generar(s, f, "01/01/2020", "31/12/2020", "General"), "");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se encontró datos con esos filtros"));
  // The refused run still leaves one work table.
  EXPECT_EQ(workTables(), 1);
  // The work table follows the header's columns, one the header gained too.
  db().runScript("ALTER TABLE documentos_maestro ADD COLUMN Prueba INT NOT NULL DEFAULT 0");
  // After the header gains a column, generating must still work and the work table must carry the
  // same column list.
  EXPECT_NE(generar(s, f, "01/01/2026", "31/12/2026", "General"), "");
  auto columnas = [&](const std::string& tabla) {
    return db().query("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION) AS c FROM information_schema.COLUMNS "
                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE :Tabla")
        .bind("Tabla", tabla)
        .one()
        .text("c");
  };
  // Escaped underscores make the patterns match only the work table and documentos_maestro.
  EXPECT_EQ(columnas("%\\_documentos"), columnas("documentos\\_maestro"));
  // 31/02 is no valid date, and generating with it is refused.
  f.type("dateDesde", "31/02/2026");
  s.clearMessages();
  f.click("botonGenerar");
  EXPECT_THAT(s.messages(), ElementsAre(HasSubstr("fecha válida")));

  // Leaving with Esc closes the form and drops the work table.
  f.press(ui::Key::Esc);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(workTables(), 0);
}

}  // namespace
