/*
 * Tests the voucher list window for income vouchers (CI): a missing edit permission refuses edit
 * and delete, delete is blocked for a voucher with crossings and allowed with an audit row
 * otherwise, a user bound to a company sees only that company's rows, and a voucher and the list
 * each print. The fixture adds three helpers. lista opens the list and returns its driver. user
 * creates and logs in a user who lacks the named permissions. stored inserts a master row straight
 * into the table, with no crossings or payment behind it.
 */
#include "common/permissions.h"
#include "printing/TReportForm.h"
#include "report/pdf_probe.h"
#include "treasury/TFormularioComprobantesForm.h"
#include "vouchers_fixture.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class VoucherListTest : public VouchersTest {
 protected:
  // Opens the list inside a session action, then runs due timers so that anything scheduled on
  // opening has fired before the driver is returned and the grid is read.
  ui::test::FormDriver lista(ui::test::TestSession& s, const std::string& codigo = "CI") {
    s.perform([&] { treasury::abrirComprobantes(s.session(), codigo); });
    s.runDueTimers();
    return s.form("TListadoComprobantesForm");
  }
  // A user with every permission but those given, bound to a company and branch when named.
  ui::test::TestSession& user(std::initializer_list<int> without, const std::string& suffix,
                              const std::string& empresa = "Todas", const std::string& sucursal = "Todas") {
    // One character per permission number, all granted; permission p sits at index p-1, so
    // clearing permission 3 sets permisos[2] to '0'. The numbers are 1-based.
    std::string permisos(100, '1');
    for (int p : without) permisos[static_cast<std::size_t>(p - 1)] = '0';
    // The same suffix builds both the account and the login, so the login that follows matches the
    // user just added.
    addUser({.numero = id(suffix), .correo = correo(suffix), .permisos = permisos, .empresa = empresa,
             .sucursal = sucursal});
    return login(correo(suffix), "Clave-1");
  }
  void stored(const std::string& empresa, int numero, double total) {
    // The row goes straight to the table without the editor. It is always a CI for kSucursal with
    // concept Anticipos and third party 900, so only the company, number and total vary.
    db().query("INSERT INTO comprobantes_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Total, Concepto, "
               "Tercero) VALUES (:E, :S, 'CI', :N, '2026-02-01', :T, 'Anticipos', '900')")
        .bind("E", empresa)
        .bind("S", kSucursal)
        .bind("N", numero)
        .bind("T", total)
        .execute();
  }
};

// The user has every permission except EditarIngresos, and the list still opens with its caption.
// Each button must answer with the refusal alone and no confirmation, and the single stored row
// must survive.
TEST_F(VoucherListTest, EditingAndDeletingNeedTheCodesPermissionWhateverTheBrowserShows) {
  stored(kEmpresa, 1, 100);
  auto& s = user({perm::EditarIngresos}, "5");
  auto l = lista(s);
  EXPECT_EQ(l.caption(), "Administración de comprobantes de ingreso");
  l.grid("gMaestro").select(0);
  for (const char* boton : {"botonEditar", "botonEliminar"}) {
    // Messages are cleared for each button, so each refusal is checked on its own.
    s.clearMessages();
    l.click(boton);
    EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal))) << boton;
    EXPECT_FALSE(s.question()) << boton;
  }
  // find can yield null when the editor was never built, and the && keeps visible() from being
  // called on it.
  EXPECT_FALSE(s.session().find<TFormularioComprobantesForm>() &&
               s.session().find<TFormularioComprobantesForm>()->visible());
  EXPECT_EQ(count("SELECT COUNT(*) FROM comprobantes_maestro"), 1);
}

TEST_F(VoucherListTest, AVoucherWithEffectsIsNotDeletedAndOneWithoutGoesWithItsAuditRow) {
  // Voucher CI-1 applies 30 to sale FV-1 through the split and cross buttons. CI-2 is a loose
  // advance of 40. With both vouchers present the credit stands at 970.
  sale(1, 100, "2026-01-10");
  auto& s = master();
  auto f = voucherFor(s, "CI", "900", "Cartera ventas", "30");
  f.click("botonReparto");
  f.click("botonCruzar");
  f.press(ui::Key::Esc);
  auto suelto = voucherFor(s, "CI", "900", "Anticipos", "40");
  suelto.press(ui::Key::Esc);
  EXPECT_DOUBLE_EQ(cupoDisponible(), 1000 - 30);

  auto l = lista(s);
  ASSERT_EQ(l.grid("gMaestro").rowCount(), 2u);
  l.grid("gMaestro").select(1);  // CI-1, crossed
  l.click("botonEliminar");
  EXPECT_EQ(*s.question(),
            "CONFIRMACIÓN: Desea eliminar el Comprobante de ingreso 1?, esto eliminará de forma definitiva los datos "
            "de este Comprobante de ingreso y será irreversible.");
  s.clearMessages();
  // Confirming starts the delete, which the crossings then refuse, and the single crossing is left
  // in place.
  s.answer(true);
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se puede eliminar el Comprobante de ingreso 1 porque tiene "
                                        "documentos cruzados. Anúlelo desde el editor para que deje de tener efecto."));
  EXPECT_EQ(crossings("CI", 1).size(), 1u);

  l.grid("gMaestro").select(0);  // CI-2, an advance not applied
  l.click("botonEliminar");
  s.answer(true);
  // Deleting the advance removes its master row and writes one audit row keyed as
  // company-branch-code-number.
  EXPECT_EQ(count("SELECT COUNT(*) FROM comprobantes_maestro WHERE Numero = 2"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'ELIMINA COMPROBANTE DE INGRESO' AND "
                  "RegistroAfectado = 'Comercial Andina-Principal-CI-2'"),
            1);
  // The advance no longer lowers what the customer owes.
  EXPECT_DOUBLE_EQ(cupoDisponible(), 1000 - 70);
  // The grid drops the deleted row without the list being reopened.
  EXPECT_EQ(l.grid("gMaestro").rowCount(), 1u);
}

// The master session sees both companies' rows. A user bound to kEmpresa and kSucursal sees one,
// and a search by the third party's name keeps that one row.
TEST_F(VoucherListTest, ABoundUserListsOnlyItsCompanysVouchersAndSearchesThem) {
  stored(kEmpresa, 1, 100);
  stored("Otra Empresa", 1, 200);
  auto& todas = master();
  EXPECT_EQ(lista(todas).grid("gMaestro").rowCount(), 2u);
  // An empty list clears no permission, so the company binding is the only limit.
  auto& s = user({}, "6", kEmpresa, kSucursal);
  auto l = lista(s);
  ASSERT_EQ(l.grid("gMaestro").rowCount(), 1u);
  EXPECT_EQ(l.grid("gMaestro").text(0, "Empresa"), kEmpresa);
  EXPECT_EQ(l.grid("gMaestro").text(0, "NombreTercero"), "Tercero 900");
  l.click("botonBuscar");
  auto buscar = s.form("TSearchForm");
  buscar.type("eBuscar", "Tercero 900");
  buscar.click("bBuscar");
  EXPECT_EQ(l.grid("gMaestro").rowCount(), 1u);
}

TEST_F(VoucherListTest, TheVoucherPrintsWithItsCrossingsAndTheListPrintsItsRows) {
  sale(1, 100, "2026-01-10");
  auto& s = master();
  auto f = voucherFor(s, "CI", "900", "Cartera ventas", "30");
  f.click("botonReparto");
  f.click("botonCruzar");
  s.clearMessages();
  // F7 prints the open voucher without any message. The TReportForm it opens carries the title,
  // the recipient and the PDF path, whose text PdfProbe extracts.
  f.press(ui::Key::F7);
  EXPECT_THAT(s.messages(), IsEmpty());
  auto* viewer = s.session().find<TReportForm>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->entrada().titulo, "Comprobante de ingreso No.1");
  EXPECT_EQ(viewer->entrada().destinatario, "t900@example.com");
  std::string text = report::test::PdfProbe(viewer->entrada().archivo).text();
  for (const char* esperado : {"COMPROBANTE DE INGRESO", "Tercero 900", "Abono cartera FV-1", "Cartera ventas",
                               "(EMP)Comercial Andina(SUC)Principal(NUM)1(DOC)CI"})
    EXPECT_THAT(text, HasSubstr(esperado));
  // The viewer is closed inside a session action, and Esc then closes the editor before the list
  // is opened.
  s.perform([&] { viewer->close(); });
  f.press(ui::Key::Esc);

  auto l = lista(s);
  // bImprimir prints the list's rows, so the report text names the concept of a stored row.
  l.click("bImprimir");
  viewer = s.session().find<TReportForm>();
  EXPECT_EQ(viewer->entrada().titulo, "Informe de Comprobantes de ingreso");
  text = report::test::PdfProbe(viewer->entrada().archivo).text();
  EXPECT_THAT(text, HasSubstr("Informe de Comprobantes de ingreso"));
  EXPECT_THAT(text, HasSubstr("Pagos cartera"));
}

}  // namespace
