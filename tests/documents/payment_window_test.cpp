/*
 * Tests the payment window opened from an invoice editor, and the cheque and deposit list and
 * detail windows opened from it. The fixture constructor sets customer 800's credit to 50000 and
 * adds one bank account per company. pay() creates a 100000 invoice and opens the window. Amounts
 * are checked when the user leaves a box, so amount() types and then leaves. Tests read stored
 * results from the invoice header and the customer's available credit.
 */
#include <nlohmann/json.hpp>

#include "editor_fixture.h"
#include "ui/combo.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kFaltan20000 =
    "ERROR: La suma de los valores ingresados no cubren el total a pagar. Si está intentando hacer un pago con "
    "múltiples formas de pago, seleccione otra forma de pago y digite el valor correspondiente. Faltan $20.000";

class PaymentWindowTest : public EditorTest {
 protected:
  PaymentWindowTest() {
    // Runs before each test body. Only the first company's account should appear among the
    // destination accounts.
    db().runScript(
        "UPDATE terceros SET Cupo = 50000, CupoDisponible = 50000 WHERE NumeroIdentificacion = '800';"
        "INSERT INTO bancos (Empresa, Sucursal, TipoCuenta, Numero, Banco) VALUES "
        "('Comercial Andina', 'Todas', 'Cuenta Corriente', '9001', 'Bancolombia'),"
        "('Otra Empresa', 'Todas', 'Cuenta Corriente', '9002', 'Banco Popular');");
  }

  // An invoice of 100.000 to the customer, its payment window open.
  ui::test::FormDriver pay(ui::test::TestSession& s, const std::string& tercero = "800") {
    auto f = createInvoice(s);
    // The customer is typed and left before the line is added. Messages are cleared so each test
    // sees only the window's own.
    f.type("editTercero", tercero);
    f.leave("editTercero");
    line(f, "P1", "1", "100000");
    s.clearMessages();
    f.click("botonFormaPago");
    return s.form("TFormaPagoDocumentosForm");
  }
  void amount(ui::test::FormDriver& p, const char* box, const std::string& text) {
    // Leaving the box is what runs the window's checks.
    p.type(box, text);
    p.leave(box);
  }
  double cupo() {
    return db().query("SELECT CupoDisponible FROM terceros WHERE NumeroIdentificacion = '800'").one().number(
        "CupoDisponible");
  }
};

TEST_F(PaymentWindowTest, AShortfallKeepsTheWindowOpenAndChangeClosesIt) {
  auto& s = clerk();
  auto p = pay(s);
  ASSERT_TRUE(p.visible());
  EXPECT_EQ(p.caption(), "Forma de pago para FV No. 1");
  // The window opens with focus on the cash box.
  EXPECT_EQ(s.focused(), "TFormaPagoDocumentosForm.editEfectivo");

  // 80000 against 100000 leaves 20000 short, and the message ends with that amount.
  amount(p, "editEfectivo", "80000");
  EXPECT_THAT(s.messages(), ElementsAre(kFaltan20000));
  s.clearMessages();
  p.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), ElementsAre(kFaltan20000));
  EXPECT_TRUE(p.visible());
  // F6 stores the short amount on the header but keeps the window open.
  EXPECT_DOUBLE_EQ(header("FV", 1).number("Efectivo"), 80000);
  s.clearMessages();

  // The dot is read as a thousands separator. Change shows as 120000 - 100000 = 20000.
  amount(p, "editEfectivo", "120.000");
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(p.text("editCambio"), "20.000,00");
  p.click("botonRegistrar");
  EXPECT_FALSE(p.visible());
  auto h = header("FV", 1);
  EXPECT_DOUBLE_EQ(h.number("Efectivo"), 120000);
  EXPECT_DOUBLE_EQ(h.number("Cambio"), 20000);
  EXPECT_DOUBLE_EQ(h.number("Credito"), 0);
}

TEST_F(PaymentWindowTest, CreditChequeAndDepositTogetherStayWithinTheCustomersCredit) {
  auto& s = clerk();
  auto p = pay(s);
  // Credit 30000 plus cheque 25000 make 55000, above the 50000 available.
  amount(p, "editCredito", "30000");
  s.clearMessages();
  amount(p, "editCheque", "25000");
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: El cupo de crédito disponible de $50.000,00 no alcanza para cubrir el valor "
                          "ingresado"));
  // The refused cheque box is emptied and keeps the focus.
  EXPECT_EQ(p.text("editCheque"), "");
  EXPECT_EQ(s.focused(), "TFormaPagoDocumentosForm.editCheque");
  s.clearMessages();
  // Cheque 20000 fits exactly (30000 + 20000 = 50000). Cash is still missing the other 50000.
  amount(p, "editCheque", "20000");
  EXPECT_THAT(s.messages(), ElementsAre(testing::EndsWith("Faltan $50.000")));
  s.clearMessages();
  amount(p, "editEfectivo", "50000");
  EXPECT_THAT(s.messages(), IsEmpty());
  p.press(ui::Key::Esc);
  EXPECT_FALSE(p.visible());
  // Esc registers the payment; credit and cheque use all 50000.
  EXPECT_DOUBLE_EQ(cupo(), 0);

  // Opening and leaving again takes nothing more, and the amounts it holds are still its own.
  auto f = s.form("TFormularioDocumentosForm");
  f.click("botonFormaPago");
  // Reopening shows the stored credit. Retyping it is not checked against the now-zero available
  // credit, since it is already this invoice's own.
  EXPECT_EQ(p.text("editCredito"), "30.000,00");
  amount(p, "editCredito", "30000");
  EXPECT_THAT(s.messages(), IsEmpty());
  p.click("botonSalir");
  EXPECT_FALSE(p.visible());
  EXPECT_DOUBLE_EQ(cupo(), 0);
}

// The server refuses what the browser sends into a disabled box.
TEST_F(PaymentWindowTest, TheAnonymousCustomerPaysWithoutCreditWhateverTheBrowserSends) {
  auto& s = clerk();
  // With the anonymous customer '*' the credit, cheque and deposit boxes are disabled.
  auto p = pay(s, "*");
  for (const char* box : {"editCredito", "editCheque", "editConsignacion"}) EXPECT_FALSE(p.enabled(box)) << box;
  EXPECT_TRUE(p.enabled("editTarjeta"));
  nlohmann::json response;
  // A raw request with the next sequence number sends a credit value and a register click. The
  // header keeps 0 credit and full cash.
  s.dispatch().handle({{"seq", s.dispatch().lastSeq() + 1},
                       {"v", {{"TFormaPagoDocumentosForm", "editCredito", "100000"}}},
                       {"e", {{"k", "click"}, {"f", "TFormaPagoDocumentosForm"}, {"w", "botonRegistrar"}}}},
                      response);
  auto h = header("FV", 1);
  EXPECT_DOUBLE_EQ(h.number("Credito"), 0);
  EXPECT_DOUBLE_EQ(h.number("Efectivo"), 100000);
}

// An amount beyond what the column stores failed in the database and ended the session.
TEST_F(PaymentWindowTest, AnAmountTooLargeOrNotANumberIsRefusedAndNothingIsStored) {
  auto& s = clerk();
  auto p = pay(s);
  // A value too large, a word and a negative number are each refused. The message quotes the text,
  // the box is emptied, and nothing reaches the header or ends the session.
  for (const char* text : {"1e300", "doce", "-5"}) {
    p.type("editEfectivo", text);
    p.press(ui::Key::F6);
    ASSERT_EQ(s.messages().size(), 1u) << text;
    EXPECT_THAT(s.messages()[0], testing::StartsWith(std::string("ERROR: El valor \"") + text + "\"")) << text;
    EXPECT_TRUE(p.visible()) << text;
    EXPECT_EQ(p.text("editEfectivo"), "") << text;
    s.clearMessages();
  }
  EXPECT_FALSE(s.ended());
  EXPECT_DOUBLE_EQ(header("FV", 1).number("Efectivo"), 0);
}

TEST_F(PaymentWindowTest, AVoidedInvoiceTakesNoPayment) {
  auto& s = clerk();
  auto f = createInvoice(s);
  line(f, "P1", "1");
  // Voiding in the editor makes the payment button refuse to open the window.
  f.pick("comboEstado", "Anulada");
  s.clearMessages();
  f.click("botonFormaPago");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El documento FV-1 está anulado, no se puede modificar"));
  EXPECT_FALSE(s.form("TFormaPagoDocumentosForm").visible());
}

TEST_F(PaymentWindowTest, RelatingNeedsAnAmountInItsPaymentForm) {
  auto& s = clerk();
  auto p = pay(s);
  // Both relate buttons refuse while their amount is zero. The cheque box then shows "0".
  p.click("botonCheques");
  p.click("botonConsignaciones");
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: No puede relacionar cheques sin digitar un valor en la forma de pago cheque",
                          "ERROR: No puede relacionar consignaciones sin digitar un valor en la forma de pago "
                          "cosignación"));
  EXPECT_EQ(p.text("editCheque"), "0");
}

TEST_F(PaymentWindowTest, ChequesFillTheChequeAmountAndAnExistingOneCanBeEdited) {
  // A cheque numbered CH-9 on another invoice makes that number taken for every document.
  db().runScript(
      "INSERT INTO cheques (Empresa, Sucursal, NumeroCheque, ValorCheque, TipoDocumentoCruce, "
      "NumeroDocumentoCruce) VALUES ('Comercial Andina', 'Principal', 'CH-9', 1000, 'FV', 77)");
  auto& s = clerk();
  auto p = pay(s);
  amount(p, "editCheque", "30000");
  s.clearMessages();
  p.click("botonCheques");
  auto lista = s.form("TFormaPagoDocumentosChequeForm");
  EXPECT_EQ(lista.caption(), "Detalle de cheques para FV No. 1");
  s.runDueTimers();
  EXPECT_EQ(lista.grid("gListado").rowCount(), 0u);

  lista.click("botonNuevo");
  auto cheque = s.form("TFormaPagoDocumentosChequeFormularioForm");
  EXPECT_EQ(cheque.caption(), "Registrar cheque para FV-1");
  // The first item is a placeholder, followed by accounts of the user's company only.
  EXPECT_EQ(cheque.widget<ui::Combo>("comboCuentaDestino").items(),
            (std::vector<std::string>{"Seleccione", "Bancolombia-9001"}));
  cheque.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Debe completar los datos"));
  s.clearMessages();
  cheque.pick("comboBanco", "Banco de Bogotá");
  cheque.type("editCuenta", "123-45");
  amount(cheque, "editNumero", "CH-9");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un cheque con este número"));
  s.clearMessages();
  amount(cheque, "editNumero", "CH-1");
  // 40000 exceeds the 30000 entered as cheque payment.
  amount(cheque, "editValor", "40000");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: la suma de los cheques no puede ser mayor al valor ingresado en la "
                                        "forma de pago cheque"));
  s.clearMessages();
  amount(cheque, "editValor", "30000");
  cheque.pick("comboCuentaDestino", "Bancolombia-9001");
  cheque.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente.", "Cheque guardado exitosamente"));
  EXPECT_FALSE(cheque.visible());
  EXPECT_EQ(lista.grid("gListado").rowCount(), 1u);
  s.clearMessages();

  // Once the cheques cover the cheque amount, no new cheque may be added.
  lista.click("botonNuevo");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: la suma de los cheques cubre el valor ingresado en la forma de "
                                        "pago cheque, por lo tanto no se pueden registrar más cheques"));
  EXPECT_FALSE(cheque.visible());
  s.clearMessages();

  lista.grid("gListado").doubleClick(0);
  EXPECT_EQ(cheque.caption(), "Editar cheque de FV-1");
  EXPECT_EQ(cheque.text("editNumero"), "CH-1");
  // Saving an existing cheque with its own number is accepted, not taken as a duplicate.
  amount(cheque, "editNumero", "CH-1");
  amount(cheque, "editValor", "30000");
  cheque.click("botonGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente.", "Cheque guardado exitosamente"));
  // One create and one edit audit for CH-1.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion IN ('CREA CHEQUE PARA FV-1', "
                  "'EDITA CHEQUE PARA FV-1') AND ModuloAfectado = 'CHEQUES' AND RegistroAfectado = 'CH-1'"),
            2);
  s.clearMessages();

  lista.grid("gListado").select(0);
  lista.press(ui::Key::Delete);
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea eliminar este cheque?, esto eliminará de forma definitiva los datos "
                          "de este cheque será irreversible.");
  s.answer(true);
  EXPECT_EQ(lista.grid("gListado").rowCount(), 0u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM cheques WHERE NumeroCheque = 'CH-1'"), 0);
}

TEST_F(PaymentWindowTest, ADepositNeedsOnlyItsValueAndDestination) {
  auto& s = clerk();
  auto p = pay(s);
  amount(p, "editConsignacion", "40000");
  s.clearMessages();
  p.click("botonConsignaciones");
  auto lista = s.form("TFormaPagoDocumentosConsignacionForm");
  s.runDueTimers();
  lista.click("botonNuevo");
  auto deposito = s.form("TFormaPagoDocumentosConsignacionFormularioForm");
  EXPECT_EQ(deposito.caption(), "Registrar consgnación para FV-1");
  // A deposit hides the bank choice and needs only value and destination account.
  EXPECT_FALSE(deposito.visible("comboBanco"));
  amount(deposito, "editValor", "40000");
  deposito.pick("comboCuentaDestino", "Bancolombia-9001");
  deposito.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente.", "Consignación guardado exitosamente"));
  auto row = db().query("SELECT * FROM consignaciones").one();
  EXPECT_DOUBLE_EQ(row.number("ValorConsignacion"), 40000);
  EXPECT_EQ(row.text("CuentaBanco"), "Bancolombia-9001");
  EXPECT_EQ(row.text("Tipo"), "Recibido");
}

}  // namespace
