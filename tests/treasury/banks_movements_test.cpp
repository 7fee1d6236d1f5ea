/*
 * Tests the rebuild of an account's bank movements and stored balance, which runs when the account
 * is opened for editing or when actualiza_bancos is called directly. It checks signed amounts,
 * times taken from the matching branch's voucher, exact account matching, resetting to zero, and
 * concurrent rebuilds. It also checks the movements window and its Excel export audit.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "common/session_context.h"
#include "db/error.h"
#include "support/at_once.h"
#include "support/test_database.h"
#include "treasury/TListadoBancosForm.h"
#include "treasury/banks_fixture.h"

using testing::Contains;
using testing::ElementsAre;

namespace {

class BankMovementsTest : public BanksTest {
 protected:
  // The list, with the account of that number opened for editing: its movements rebuilt.
  ui::test::FormDriver edit(ui::test::TestSession& s, const std::string& numero) {
    auto lista = s.open<TListadoBancosForm>();
    s.runDueTimers();
    auto grid = lista.grid("gBancos");
    for (std::size_t row = 0; row < grid.rowCount(); ++row)
      if (grid.text(row, "Numero") == numero) grid.select(row);
    lista.click("bEditar");
    return s.form("TFormularioBancosForm");
  }
  std::vector<std::string> movements(const std::string& cuenta) {
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT Valor, Hora, Descripcion, FormaPago, Observaciones FROM "
                                      "movimientos_bancarios WHERE Banco = :Cuenta ORDER BY Fecha, Hora")
                               .bind("Cuenta", cuenta)
                               .all())
      out.push_back(std::to_string(std::llround(row.number("Valor"))) + " " + row.text("Hora") + " " +
                    row.text("Descripcion") + " | " + row.text("FormaPago") + " | " + row.text("Observaciones"));
    return out;
  }
};

TEST_F(BankMovementsTest, AChequeReceivedAndADepositPaidGiveSignedMovementsAndTheirBalance) {
  addAccount("12");
  addVoucher("CI", 1, "09:15:00");
  addVoucher("CE", 2, "10:30:00");
  // A voucher of the same code and number in another branch lends its time to nothing.
  addVoucher("CI", 1, "23:59:00", "Norte");
  addCheque({.numero = "CH-1", .valor = 500000, .cuenta = "Bancolombia-12", .tipo = "CI", .documento = 1});
  addDeposit({.numero = "CO-1", .valor = 200000, .cuenta = "Bancolombia-12", .tipo = "CE", .documento = 2});
  auto& s = loginMaster();

  auto editor = edit(s, "12");
  // 500000 received by cheque minus 200000 paid by deposit gives 300000.
  EXPECT_EQ(saldo("12"), 300000);
  // Money is shown with a dollar sign, dots between thousands and a decimal comma.
  EXPECT_EQ(editor.text("eSaldo"), "$300.000,00");
  EXPECT_THAT(movements("Bancolombia-12"),
              ElementsAre("500000 09:15:00 Comprobante de Ingreso No. CI-1 | Cheque | Cheque No. CH-1 Banco Popular",
                          "-200000 10:30:00 Comprobante de Egreso No. CE-2 | Consignacion | Consignacion No. CO-1"));

  editor.click("bMovimientos");
  auto ventana = s.form("TMovimientosBancariosForm");
  s.runDueTimers();
  EXPECT_EQ(ventana.caption(), "Movimientos bancarios cuenta Bancolombia No. 12");
  ASSERT_EQ(ventana.grid("gMovimientos").rowCount(), 2u);
  EXPECT_EQ(ventana.grid("gMovimientos").text(0, "Valor"), "$500.000,00");

  ventana.click("bExportar");
  s.form("TExportarForm").click("bXls");
  ASSERT_FALSE(s.downloads().empty());
  // The export file name starts with the company's nit().
  EXPECT_EQ(s.downloads().back().name, nit() + "-Movimientos bancarios.xls");
  EXPECT_THAT(audit("BANCOS"), Contains("EXPORTA MOVIMIENTOS BANCARIOS A EXCEL|VARIOS"));
}

// Number 12 is part of 123: neither account may take the other's movements.
TEST_F(BankMovementsTest, AccountsWhoseNumbersContainEachOtherKeepTheirOwnSums) {
  addAccount("12");
  addAccount("123");
  addCheque({.numero = "A", .valor = 100, .cuenta = "Bancolombia-12"});
  addCheque({.numero = "B", .valor = 1000, .cuenta = "Bancolombia-123"});
  // Cheque C goes to account 1234, which does not exist. The sums of 100 and 1000 show that 12 and
  // 123 each take only their own exact match.
  addCheque({.numero = "C", .valor = 7, .cuenta = "Bancolombia-1234"});
  auto& s = loginMaster();
  edit(s, "12").close();
  edit(s, "123").close();
  EXPECT_EQ(saldo("12"), 100);
  EXPECT_EQ(saldo("123"), 1000);
  EXPECT_EQ(movements("Bancolombia-12").size(), 1u);
  EXPECT_EQ(movements("Bancolombia-123").size(), 1u);
}

TEST_F(BankMovementsTest, EditingAnAccountWithoutMovementsSetsItsBalanceToZero) {
  // A stale balance of 999.5 with no cheques or deposits behind it must be reset to 0.
  addAccount("77", "Bancolombia", "Todas", 999.5);
  auto& s = loginMaster();
  EXPECT_EQ(edit(s, "77").text("eSaldo"), "$0,00");
  EXPECT_EQ(saldo("77"), 0);
}

// Each rebuild replaces only its own account's rows, and rebuilds of one database wait for
// each other, so no balance is summed over another rebuild's rows.
TEST_F(BankMovementsTest, RebuildsAtTheSameTimeNeverMixTheirRows) {
  addAccount("1");
  addAccount("2");
  for (int i = 0; i < 40; ++i) {
    addCheque({.numero = "U" + std::to_string(i), .valor = 10, .cuenta = "Bancolombia-1"});
    addCheque({.numero = "D" + std::to_string(i), .valor = 1, .cuenta = "Bancolombia-2"});
  }
  auto results = vq::test::atOnce(8, [&](int i) {
    // Each thread opens its own connection, so the rebuilds run as separate database sessions.
    db::Connection c(company.settings());
    for (int k = 0; k < 5; ++k)
      c.query("CALL actualiza_bancos(:Cuenta)").bind("Cuenta", i % 2 ? "Bancolombia-1" : "Bancolombia-2").execute();
    return std::string();
  });
  // An empty string means the action returned normally; a thrown error would show as "threw: ...".
  EXPECT_THAT(results, testing::Each(""));
  // 40 cheques × 10 = 400 and 40 × 1 = 40. With exactly 40 movements each, no rows were duplicated
  // or taken from the other account.
  EXPECT_EQ(saldo("1"), 400);
  EXPECT_EQ(saldo("2"), 40);
  EXPECT_EQ(movements("Bancolombia-1").size(), 40u);
  EXPECT_EQ(movements("Bancolombia-2").size(), 40u);
}

}  // namespace
