/*
 * Races two sessions crossing receipts against one invoice, FV-1 of customer 900. Each receipt is
 * stored and chosen sequentially first, and only the crossings run together through atOnce, which
 * gives each call's result as "ok" or the refusal message. The checks read the registered crossing
 * rows and the customer's available credit. They cover both payments fitting the balance and their
 * sum exceeding it.
 */
#include "support/at_once.h"
#include "treasury/voucher_crossing.h"
#include "treasury/voucher_store.h"
#include "vouchers_fixture.h"

using testing::HasSubstr;
using testing::UnorderedElementsAre;

namespace {

class VoucherConcurrencyTest : public VouchersTest {
 protected:
  // A receipt of one session with `valor` chosen on the customer's invoice, ready to cross.
  treasury::VoucherRef prepared(const common::SessionContext& c, double valor) {
    treasury::VoucherRef ref = treasury::createVoucher(c, "CI");
    EXPECT_TRUE(treasury::storeVoucher(c, ref, {.concepto = "Cartera ventas", .tercero = "900"},
                                       documents::Modo::Creando));
    // The invoice is the oldest item: the other session's receipt may be offered after it.
    EXPECT_GE(treasury::offerOpenItems(c, ref, "900"), 1u);
    auto r = treasury::choose(c, ref, documents::Modo::Creando, 1, valor);
    EXPECT_TRUE(r.outcome) << r.outcome.message;
    return ref;
  }
  std::vector<std::string> crossAtOnce(double a, double b) {
    common::SessionContext uno = common::context(master().session());
    // Both contexts come from the same master session but are kept separate so that each crossing
    // runs on its own.
    common::SessionContext dos = common::context(master().session());
    std::vector<std::pair<common::SessionContext*, treasury::VoucherRef>> sessions{{&uno, prepared(uno, a)},
                                                                                   {&dos, prepared(dos, b)}};
    // Only the two crossings run together; i selects which prepared voucher each call crosses.
    return vq::test::atOnce(2, [&](int i) {
      auto& [c, ref] = sessions[static_cast<std::size_t>(i)];
      documents::Outcome r = treasury::crossVoucher(*c, ref, documents::Modo::Creando);
      return r ? std::string("ok") : r.message;
    });
  }
  double crossedOnInvoice() {
    return db()
        .query("SELECT COALESCE(SUM(Valor), 0) AS v FROM comprobantes_detalle_cartera WHERE TipoDocumentoCruce = 'FV' "
               "AND NumeroDocumentoCruce = 1 AND Estado = 'Registrada'")
        .one()
        .number("v");
  }
};

TEST_F(VoucherConcurrencyTest, TwoSessionsPayingOneInvoiceAtOnceBothCountAndCreditFollows) {
  sale(1, 100, "2026-01-10");
  EXPECT_THAT(crossAtOnce(40, 30), UnorderedElementsAre("ok", "ok"));
  EXPECT_DOUBLE_EQ(crossedOnInvoice(), 70);
  // 40 + 30 leaves 30 of the 100 open, so available credit is 1000 - 30.
  EXPECT_DOUBLE_EQ(cupoDisponible(), 1000 - 30);
}

TEST_F(VoucherConcurrencyTest, TheSecondSessionCannotPayAnInvoiceBeyondWhatTheFirstLeft) {
  sale(1, 100, "2026-01-10");
  // 70 + 60 exceeds the 100 balance, so whichever crossing comes second must be refused.
  auto results = crossAtOnce(70, 60);
  // The refusal message sorts before "ok", which fixes the order of the checks below.
  std::sort(results.begin(), results.end());
  ASSERT_EQ(results.size(), 2u);
  EXPECT_THAT(results[0], HasSubstr("El documento FV-1 ya no tiene ese saldo pendiente"));
  EXPECT_EQ(results[1], "ok");
  double pagado = crossedOnInvoice();
  EXPECT_TRUE(pagado == 70 || pagado == 60) << pagado;
  // The refused voucher wrote nothing and is still open to cross.
  EXPECT_EQ(count("SELECT COUNT(*) FROM comprobantes_maestro WHERE Cruzado = 'Si'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM comprobantes_detalle_cartera"), 1);
  // The refused voucher's value is added back on top of the line less the remaining balance: with
  // 70 crossed, 1000 - 30 + 60.
  EXPECT_DOUBLE_EQ(cupoDisponible(), 1000 - (100 - pagado) + (pagado == 70 ? 60 : 70));
}

}  // namespace
