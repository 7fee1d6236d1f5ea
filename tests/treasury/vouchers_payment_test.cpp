/*
 * Tests the payment-method window of a voucher. pay opens a CI voucher of 100000 with concept
 * Anticipos for the given third party and then opens TFormaPagoComprobantesForm from it. amount
 * types into a box and leaves it, and the change box is read only after that exit has run. One
 * test follows a short payment and then a cash-and-cheque split with a recorded cheque; the other
 * checks which boxes a voucher without a third party leaves open.
 */
#include "vouchers_fixture.h"

using testing::ElementsAre;

namespace {

class VoucherPaymentTest : public VouchersTest {
 protected:
  ui::test::FormDriver pay(ui::test::TestSession& s, const std::string& tercero) {
    auto f = voucherFor(s, "CI", tercero, "Anticipos", "100000");
    f.click("botonFormaPago");
    return s.form("TFormaPagoComprobantesForm");
  }
  // The change box is read after leave, which fires the box's exit event.
  static void amount(ui::test::FormDriver& p, const char* box, const std::string& text) {
    p.type(box, text);
    p.leave(box);
  }
};

TEST_F(VoucherPaymentTest, AShortfallIsStoredAsNegativeChangeAndTheWindowClosesAllTheSame) {
  auto& s = master();
  auto p = pay(s, "900");
  ASSERT_TRUE(p.visible());
  EXPECT_EQ(p.caption(), "Forma de pago para CI No. 1");
  EXPECT_EQ(p.text("editCambio"), "$0,00");
  amount(p, "editEfectivo", "80000");
  // 80000 against a total of 100000 leaves change of -20000. It shows with '.' for thousands and
  // ',' for decimals, and it is already stored in the voucher's Cambio.
  EXPECT_EQ(p.text("editCambio"), "-$20.000,00");
  EXPECT_DOUBLE_EQ(voucher("CI", 1).number("Cambio"), -20000);
  s.clearMessages();
  // F6 on a short payment posts the error naming the $20.000 still missing. The window closes
  // anyway and the cash stays at 0.
  p.press(ui::Key::F6);
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: La suma de los valores ingresados no cubren el total a pagar. Si está intentando "
                          "hacer un pago con múltiples formas de pago, seleccione otra forma de pago y digite el "
                          "valor correspondiente. Faltan $20.000"));
  EXPECT_FALSE(p.visible());
  // Short: only the change was stored, nothing taken from the credit.
  EXPECT_DOUBLE_EQ(voucher("CI", 1).number("Efectivo"), 0);

  // Adds a bank account for the company, so the cheque form's destination combo can offer it.
  db().runScript("INSERT INTO bancos (Empresa, Sucursal, TipoCuenta, Numero, Banco) VALUES "
                 "('Comercial Andina', 'Todas', 'Cuenta Corriente', '9001', 'Bancolombia');");
  auto editor = s.form(kEditor);
  // The window is reopened from the editor, and p keeps driving it because p names the same form.
  editor.click("botonFormaPago");
  amount(p, "editEfectivo", "60000");
  // 60000 in cash plus 40000 by cheque covers the 100000 total exactly.
  amount(p, "editCheque", "40000");
  p.click("botonCheques");
  auto cheques = s.form("TFormaPagoComprobantesChequeForm");
  EXPECT_EQ(cheques.caption(), "Detalle de cheques para CI No. 1");
  // Runs the timers due after the cheque list opens, before its Nuevo button is used.
  s.runDueTimers();
  cheques.click("botonNuevo");
  auto cheque = s.form("TFormaPagoComprobantesChequeFormularioForm");
  EXPECT_EQ(cheque.caption(), "Registrar cheque para CI-1");
  cheque.pick("comboBanco", "Bancolombia");
  cheque.type("editCuenta", "123");
  cheque.type("editNumero", "CH-1");
  cheque.type("editValor", "40000");
  cheque.pick("comboCuentaDestino", "Bancolombia-9001");
  cheque.click("botonGuardar");
  // The saved cheque is recorded as received for 40000 and linked to voucher CI-1.
  EXPECT_EQ(count("SELECT COUNT(*) FROM cheques WHERE TipoDocumentoCruce = 'CI' AND NumeroDocumentoCruce = 1 AND "
                  "Tipo = 'Recibido' AND ValorCheque = 40000"),
            1);
  cheques.click("botonSalir");
  // With the sum covering the total, Registrar closes the window and stores 60000 cash, 40000
  // cheque and change 0.
  p.click("botonRegistrar");
  EXPECT_FALSE(p.visible());
  db::Row v = voucher("CI", 1);
  EXPECT_DOUBLE_EQ(v.number("Efectivo"), 60000);
  EXPECT_DOUBLE_EQ(v.number("Cheque"), 40000);
  EXPECT_DOUBLE_EQ(v.number("Cambio"), 0);
}

// A new CE voucher has no third party chosen, so credit, cheque and deposit are disabled and only
// cash can be typed.
TEST_F(VoucherPaymentTest, WithoutAThirdPartyCreditChequeAndDepositAreClosed) {
  auto& s = master();
  auto f = nuevo(s, "CE");
  f.click("botonFormaPago");
  auto p = s.form("TFormaPagoComprobantesForm");
  for (const char* box : {"editCredito", "editCheque", "editConsignacion"}) EXPECT_FALSE(p.enabled(box)) << box;
  EXPECT_TRUE(p.enabled("editEfectivo"));
}

}  // namespace
