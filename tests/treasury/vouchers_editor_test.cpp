/*
 * Drives the voucher editor through the fixture's helpers as a user would, by opening, typing,
 * picking and pressing keys. It then checks the stored voucher and crossing rows, the audit table
 * and the customer's available credit. Sales and returns are inserted directly as registered rows,
 * so each test starts from known balances. The tests cover numbering, nature by concept,
 * oldest-first distribution, crossing and voiding, limits on typed amounts, and third-party
 * matching.
 */
#include "vouchers_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST_F(VouchersTest, ANewVoucherHoldsItsNumberFromOpeningAndLeavingItWithoutValueFreesIt) {
  auto& s = master();
  auto f = nuevo(s, "CI");
  EXPECT_EQ(f.caption(), "Crear nuevo Comprobante de ingreso");
  EXPECT_EQ(f.text("labelNumero"), "1");
  // The number is stored the moment the editor opens, before anything is typed.
  EXPECT_EQ(voucher("CI", 1).text("Estado"), "Registrada");
  f.press(ui::Key::Esc);
  // Leaving without a value marks the voucher Iniciada, and the next new voucher reuses number 1.
  EXPECT_EQ(voucher("CI", 1).text("Estado"), "Iniciada");

  f = nuevo(s, "CI");
  EXPECT_EQ(f.text("labelNumero"), "1");
  // Saving without a concept is refused with an error.
  f.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Seleccione el concepto"));
  s.clearMessages();
  f.pick("comboConcepto", "Anticipos");
  // The dot is read as a thousands separator, so this value is 150000, as Efectivo confirms.
  fill(f, "editValor", "150.000");
  f.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), IsEmpty());
  f.press(ui::Key::Esc);
  db::Row v = voucher("CI", 1);
  EXPECT_EQ(v.text("Estado"), "Registrada");
  EXPECT_EQ(v.text("Naturaleza"), "CXC");
  // No breakdown: all cash.
  EXPECT_DOUBLE_EQ(v.number("Efectivo"), 150000);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'CREA COMPROBANTE DE INGRESO' AND "
                  "Moduloafectado = 'COMPROBANTES DE INGRESO' AND RegistroAfectado = 'Comercial Andina-Principal-CI-1'"),
            3);
  // Number 1 now holds a value, so the next voucher takes number 2.
  EXPECT_EQ(nuevo(s, "CI").text("labelNumero"), "2");
}

TEST_F(VouchersTest, TheConceptGivesTheNature) {
  auto& s = master();
  // The nature depends on the code as well as the concept: Prestamos gives CXC on CE but CXP on
  // CI.
  for (auto [codigo, concepto, naturaleza] : {std::tuple{"CE", "Prestamos", "CXC"}, {"CE", "Anticipos", "CXP"},
                                              {"CE", "Gastos", "GST"}, {"CI", "Prestamos", "CXP"}}) {
    auto f = nuevo(s, codigo);
    f.pick("comboConcepto", concepto);
    // The number is read from the editor because earlier loop passes affect which number a new
    // voucher gets.
    auto numero = std::stoi(f.text("labelNumero"));
    fill(f, "editValor", "10");
    f.press(ui::Key::Esc);
    EXPECT_EQ(voucher(codigo, numero).text("Naturaleza"), naturaleza) << codigo << " " << concepto;
  }
}

TEST_F(VouchersTest, AutomaticDistributionPaysTheOldestFirstAndTheCrossingSettlesThem) {
  sale(1, 100, "2026-01-10");
  sale(2, 80, "2026-01-20");
  auto& s = master();
  auto f = voucherFor(s, "CI", "900", "Cartera ventas", "150");
  EXPECT_EQ(f.text("labelNombreTercero"), "Tercero 900");
  // Each item reads balance/chosen amount; nothing is chosen until the distribution runs.
  EXPECT_THAT(items(f), ElementsAre("FV-1=$100,00/$0,00", "FV-2=$80,00/$0,00"));
  f.click("botonReparto");
  // 150 goes to the oldest first: all 100 of FV-1, then 50 of FV-2's 80.
  EXPECT_THAT(items(f), ElementsAre("FV-1=$100,00/$100,00", "FV-2=$80,00/$50,00"));
  s.clearMessages();
  f.click("botonCruzar");
  EXPECT_THAT(s.messages(), ElementsAre("EXITO: Cartera cruzada y descargada exitosamente"));
  EXPECT_FALSE(f.enabled("botonCruzar"));
  auto rows = crossings("CI", 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text("Descripcion"), "Pago cartera FV-1");
  // A fully paid item is described as Pago and a partial one as Abono, here leaving 80 - 50 = 30.
  EXPECT_EQ(rows[1].text("Descripcion"), "Abono cartera FV-2");
  EXPECT_DOUBLE_EQ(rows[1].number("SaldoActual"), 80);
  EXPECT_DOUBLE_EQ(rows[1].number("NuevoSaldo"), 30);
  db::Row v = voucher("CI", 1);
  EXPECT_EQ(v.text("Cruzado"), "Si");
  EXPECT_EQ(v.text("Observaciones"), "Pagos cartera");
  // Available credit is the line less the 30 still open.
  EXPECT_DOUBLE_EQ(cupoDisponible(), 1000 - 30);
}

TEST_F(VouchersTest, ACrossingAndAReturnLowerTheBalanceAndVoidingTheVoucherGivesItsPartBack) {
  sale(1, 100, "2026-01-10");
  // The return of 20 lowers FV-1 to 80 before any voucher is made.
  giveBack(1, 20);
  auto& s = master();
  auto f = voucherFor(s, "CI", "900", "Cartera ventas", "30");
  f.click("botonReparto");
  f.click("botonCruzar");
  f.press(ui::Key::Esc);
  // 100 - 20 - 30 leaves 50 open.
  EXPECT_DOUBLE_EQ(cupoDisponible(), 1000 - 50);

  auto otro = voucherFor(s, "CI", "900", "Cartera ventas", "0");
  EXPECT_THAT(items(otro), ElementsAre("FV-1=$50,00/$0,00"));
  otro.press(ui::Key::Esc);

  s.perform([&] { treasury::abrirComprobantes(s.session(), "CI"); });
  s.runDueTimers();
  auto lista = s.form("TListadoComprobantesForm");
  // The last row of the list is the crossed voucher, CI 1, as the crossing checks below show.
  lista.grid("gMaestro").select(lista.grid("gMaestro").rowCount() - 1);
  lista.click("botonEditar");
  s.runDueTimers();
  auto editor = s.form(kEditor);
  EXPECT_THAT(s.messages().back(),
              "IMPORTANTE: Este comprobante ya está cruzado con otros documentos y no se puede editar");
  // A crossed voucher locks its value and third party, but its state can still be changed.
  EXPECT_FALSE(editor.enabled("editValor"));
  EXPECT_FALSE(editor.enabled("editTercero"));
  editor.pick("comboEstado", "Anulada");
  EXPECT_EQ(crossings("CI", 1).front().text("Estado"), "Anulada");
  // Voiding the voucher voids its crossing, so only the return still lowers the balance: 100 - 20
  // = 80.
  EXPECT_DOUBLE_EQ(cupoDisponible(), 1000 - 80);
  editor.press(ui::Key::Esc);

  auto nuevoVoucher = voucherFor(s, "CI", "900", "Cartera ventas", "0");
  EXPECT_THAT(items(nuevoVoucher), ElementsAre("FV-1=$80,00/$0,00"));
}

TEST_F(VouchersTest, TypedAmountsStayWithinTheBalanceAndTheVoucherValue) {
  sale(1, 100, "2026-01-10");
  sale(2, 80, "2026-01-20");
  auto& s = master();
  // Creating: the value follows what is chosen.
  auto f = voucherFor(s, "CI", "900", "Cartera ventas", "0");
  f.click("botonEscoger");
  // Choosing the second item takes its whole balance, and with a value of 0 the voucher's value
  // follows what is chosen.
  f.grid("gPendiente").doubleClick(1);
  EXPECT_THAT(items(f), ElementsAre("FV-1=$100,00/$0,00", "FV-2=$80,00/$80,00"));
  EXPECT_EQ(f.text("editValor"), "80,00");
  s.clearMessages();
  // An amount beyond the item's 100 balance is refused and leaves the grid unchanged.
  EXPECT_FALSE(f.grid("gPendiente").edit(0, "EstePago", "100,01"));
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: El valor del abono no puede ser mayor al saldo del documento ($100,00)."));
  EXPECT_TRUE(f.grid("gPendiente").edit(0, "EstePago", "40"));
  // The stored total follows the sum chosen, 80 + 40 = 120.
  EXPECT_DOUBLE_EQ(voucher("CI", 1).number("Total"), 120);
  f.press(ui::Key::Esc);

  // Editing: the chosen amounts may not pass the value.
  s.perform([&] { treasury::abrirComprobantes(s.session(), "CI"); });
  s.runDueTimers();
  auto lista = s.form("TListadoComprobantesForm");
  lista.grid("gMaestro").select(0);
  lista.click("botonEditar");
  s.runDueTimers();
  auto editor = s.form(kEditor);
  EXPECT_EQ(editor.text("editValor"), "120,00");
  s.clearMessages();
  // Once editing, 80 + 50 would pass the voucher's 120. Because of &&, the second edit is tried
  // only if the first succeeds.
  EXPECT_FALSE(editor.grid("gPendiente").edit(1, "EstePago", "80,00") &&
               editor.grid("gPendiente").edit(0, "EstePago", "50"));
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: La suma de los abonos no puede ser mayor al valor del comprobante ($120,00)."));
}

TEST_F(VouchersTest, AnotherCustomersReceiptIsNeverOfferedByAContainedNumber) {
  customer("12", 500);
  // 12 is contained in 112, so the advance of 112 must not be matched to customer 12.
  customer("112", 500);
  sale(1, 100, "2026-01-10", "12");
  auto& s = master();
  auto anticipo = voucherFor(s, "CI", "112", "Anticipos", "40");
  anticipo.press(ui::Key::Esc);
  auto f = voucherFor(s, "CI", "12", "Cartera ventas", "10");
  EXPECT_THAT(items(f), ElementsAre("FV-1=$100,00/$0,00"));
}

TEST_F(VouchersTest, AnUnknownThirdPartyIsRefusedAndLeavesTheVoucherWithoutOne) {
  sale(1, 100, "2026-01-10");
  auto& s = master();
  auto f = voucherFor(s, "CI", "900", "Cartera ventas", "10");
  ASSERT_EQ(f.grid("gPendiente").rowCount(), 1u);
  s.clearMessages();
  // An unknown identification is refused, and the voucher is left with no third party and no
  // offered items.
  fill(f, "editTercero", "4040");
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: No se encontró personas o empresas con este número de identificación"));
  EXPECT_EQ(voucher("CI", 1).text("Tercero"), "");
  EXPECT_EQ(f.grid("gPendiente").rowCount(), 0u);
}

}  // namespace
