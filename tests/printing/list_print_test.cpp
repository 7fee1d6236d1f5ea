/*
 * Prints the product, user, third-party and audit lists from their screens and checks the text of
 * the PDF the report viewer shows, then prints each stock list template straight through
 * report::print against the test database. The print helper clicks bImprimir, expects no messages
 * and the viewer's caption, closes the viewer with Esc and reads the PDF's text back through the
 * fixture's text helper. Each test seeds rows with db().runScript before opening its screen and
 * lets due timers fire before printing.
 */
#include <cstdlib>

#include "common/permissions.h"
#include "common/session_context.h"
#include "masterdata/TListadoProductosForm.h"
#include "masterdata/TListadoTercerosForm.h"
#include "printing/print_procedure.h"
#include "printing_fixture.h"
#include "report/db_source.h"
#include "report/engine.h"
#include "server/TAuditoriaForm.h"
#include "server/TListadoUsuariosForm.h"

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

class ListPrintTest : public PrintingTest {
 protected:
  // Prints from the open list and gives the PDF's text.
  std::string print(ui::test::TestSession& s, ui::test::FormDriver list, const std::string& titulo) {
    // Clearing first lets the IsEmpty check see only the messages this print raised, not those of
    // earlier steps.
    s.clearMessages();
    list.click("bImprimir");
    EXPECT_THAT(s.messages(), IsEmpty()) << titulo;
    EXPECT_EQ(s.form("TReportForm").caption(), titulo);
    // The PDF is read after Esc; text() finds the viewer through the session and throws
    // logic_error when there is none.
    s.form("TReportForm").press(ui::Key::Esc);
    return text(s);
  }
};

TEST_F(ListPrintTest, TheProductListShowsCostsOnlyWithTheCostPermission) {
  // A cost found nowhere else in the data, so finding "777" in the PDF shows that costs were
  // printed.
  db().runScript("UPDATE productos SET Costo = 777 WHERE Plu = 'P2'");
  struct Case {
    std::string suffix;
    std::initializer_list<int> without;
    bool costos;
  };
  // Case "a" keeps every permission and expects the cost column; case "b" drops EditarProductos
  // and expects neither its header nor the value. The suffix passed to clerk differs per case.
  for (const Case& c : {Case{"a", {}, true}, Case{"b", {perm::EditarProductos}, false}}) {
    auto& s = clerk(c.without, c.suffix);
    auto list = s.open<TListadoProductosForm>();
    s.runDueTimers();
    std::string pdf = print(s, list, "Listado de productos");
    EXPECT_THAT(pdf, HasSubstr("Arroz Diana")) << c.suffix;
    EXPECT_THAT(pdf, HasSubstr("Ancheta")) << c.suffix;
    // Comparing find's result with the flag checks presence in one case and absence in the other
    // with the same line.
    EXPECT_EQ(pdf.find("Precio Costo") != std::string::npos, c.costos) << c.suffix;
    EXPECT_EQ(pdf.find("777") != std::string::npos, c.costos) << c.suffix;
  }
}

TEST_F(ListPrintTest, TheUserAndThirdPartyListsPrintWhatTheirScreensHold) {
  // A supplier beside the seeded customers, so each role's list can be checked to leave the other
  // role out.
  db().runScript("INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre) VALUES "
                 "('Proveedor', '900', 'Distribuidora Sur')");
  auto& s = clerk();
  auto usuarios = s.open<TListadoUsuariosForm>();
  s.runDueTimers();
  std::string pdf = print(s, usuarios, "Listado de Usuarios");
  EXPECT_THAT(pdf, HasSubstr("Ana Gómez"));
  EXPECT_THAT(pdf, HasSubstr(correo("7")));

  // Both roles open the same screen, whose printed caption stays "Listado de terceros"; only the
  // heading inside the PDF names the role.
  s.perform([&] { s.session().form<TListadoTercerosForm>().abrir("Cliente"); });
  pdf = print(s, s.form("TListadoTercerosForm"), "Listado de terceros");
  EXPECT_THAT(pdf, HasSubstr("Listado de clientes"));
  EXPECT_THAT(pdf, HasSubstr("Tienda La 14"));
  EXPECT_THAT(pdf, Not(HasSubstr("Distribuidora Sur")));

  s.perform([&] { s.session().form<TListadoTercerosForm>().abrir("Proveedor"); });
  pdf = print(s, s.form("TListadoTercerosForm"), "Listado de terceros");
  EXPECT_THAT(pdf, HasSubstr("Listado de proveedores"));
  EXPECT_THAT(pdf, HasSubstr("Distribuidora Sur"));
  EXPECT_THAT(pdf, Not(HasSubstr("Tienda La 14")));
}

TEST_F(ListPrintTest, TheAuditReportGroupsTheActionsOfEachSession) {
  auto& s = clerk();
  // Two access records for one identification: 901 closed after an hour, 902 still active with a
  // NULL logout. The first two actions belong to 901, the third to 902.
  db().runScript(
      "INSERT INTO seguridad_registro (Registro, NumeroIdentificacion, Login, Logout, Duracion, Activo) VALUES "
      "(901, '1', NOW() - INTERVAL 2 HOUR, NOW() - INTERVAL 1 HOUR, '01:00:00', 'False'),"
      "(902, '1', NOW() - INTERVAL 30 MINUTE, NULL, '', 'True');"
      "INSERT INTO seguridad_auditoria (Registro, Fecha, Hora, NumeroIdentificacion, Nombre, Accion, ModuloAfectado, "
      "RegistroAfectado) VALUES "
      "(901, CURDATE(), '08:00:00', '1', 'Ana Gómez', 'CREA NUEVO USUARIO', 'USUARIOS', '55-Luis'),"
      "(901, CURDATE(), '08:05:00', '1', 'Ana Gómez', 'EDITA BODEGA', 'BODEGAS', 'Norte'),"
      "(902, CURDATE(), '09:00:00', '1', 'Ana Gómez', 'ELIMINA CUENTA BANCARIA', 'BANCOS', '12-Ahorros')");
  auto f = s.open<TAuditoriaForm>();
  s.runDueTimers();
  f.click("bGenerar");
  // ASSERT rather than EXPECT, since the text below is read from the viewer this print opens.
  ASSERT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(s.form("TReportForm").caption(), "Informe de auditoria de usuarios");
  std::string pdf = text(s);
  // Offsets into the PDF text; comparing them checks the printed order.
  auto at = [&](const std::string& what) { return pdf.find(what); };
  ASSERT_NE(at("Registro de acceso No. 902"), std::string::npos);
  ASSERT_NE(at("Registro de acceso No. 901"), std::string::npos);
  // Newest session first, each followed by its own actions.
  EXPECT_LT(at("Registro de acceso No. 902"), at("ELIMINA CUENTA BANCARIA"));
  // Session 902's action lies before the 901 heading, so actions are not mixed across sessions.
  EXPECT_LT(at("ELIMINA CUENTA BANCARIA"), at("Registro de acceso No. 901"));
  EXPECT_LT(at("Registro de acceso No. 901"), at("CREA NUEVO USUARIO"));
  EXPECT_THAT(pdf, HasSubstr("Registro afectado: 55-Luis"));
  EXPECT_THAT(pdf, HasSubstr("Estuvo en el sistema durante 01:00:00"));
}

// What a company edits starts from these files: they must print clean.
TEST_F(ListPrintTest, TheListTemplatesPrintWithoutAWarning) {
  // VQ_SOURCE_DIR must be set in the environment; the templates are read from its
  // reports/Originales folder.
  const std::filesystem::path originales = std::filesystem::path(std::getenv("VQ_SOURCE_DIR")) / "reports/Originales";
  const report::Value hoy = report::DateTime::fromDate(2026, 1, 1);
  // The product list prints twice, with and without Permiso, and the audit report gets "%%" for
  // each text filter and the same day for Desde and Hasta.
  const std::pair<std::string, printing::Variables> cases[] = {
      {"Listado de usuarios", {}},
      {"Listado de productos", {{"Permiso", "VerCosto"}}},
      {"Listado de productos", {}},
      {"Listado de terceros", {{"Rol", "Cliente"}}},
      {"Informe de auditoria de usuarios",
       {{"RegistroAfectado", "%%"}, {"ModuloAfectado", "%%"}, {"Usuario", "%%"}, {"Desde", hoy}, {"Hasta", hoy}}}};
  report::test::Scratch scratch;
  for (const auto& [plantilla, variables] : cases) {
    report::PrintRequest request;
    request.templatePath = originales / (plantilla + ".fr3");
    request.outputPath = scratch.path("listado.pdf");
    // Every print gets these three header variables, and the case's own are appended after them.
    request.variables = {{"Empresa", "Comercial Andina"}, {"Sucursal", "Principal"}, {"Distribuidor", "Velquor"}};
    request.variables.insert(request.variables.end(), variables.begin(), variables.end());
    // Lets the template's own queries run against the test database.
    request.runQuery = report::queryRunner(db());
    report::PrintResult result = report::print(request);
    EXPECT_TRUE(result.ok) << plantilla << ": " << result.error;
    // ok alone is not enough: a template that prints with warnings fails here too.
    EXPECT_THAT(result.warnings, IsEmpty()) << plantilla;
  }
}

}  // namespace
