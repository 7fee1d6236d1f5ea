/*
 * Tests the payment rules below the user interface. One group covers how payments::recompute
 * splits an amount into change and shortfall and how messages format money. Another covers how
 * documents::registerPayment charges the customer's available credit (CupoDisponible) and stays
 * correct under concurrent sessions. The instrument group checks that cheque and deposit numbers
 * are unique through payments::save, sumFor, numberTaken and remove. PaymentRulesTest::SetUp seeds
 * product P1 and customer 800 with a credit of 50000 before any test. The instrument tests run
 * once for cheques and once for deposits, chosen by the test parameter.
 */
#include <algorithm>

#include "documents/document_payment.h"
#include "documents/payment_instruments.h"
#include "rules_fixture.h"
#include "support/at_once.h"

using documents::DocumentKey;
using payments::Amounts;

namespace {

TEST(PaymentSplit, ChangeAndShortfallFollowTheKindOfHeader) {
  using payments::Kind;
  // A Documento header clamps change and shortfall to zero or more and settles even when short. A
  // Comprobante header keeps the negative change (-20000) and settles only when covered exactly.
  struct Case {
    Amounts amounts;
    double total;
    Kind kind;
    double cambio, faltante;
    bool settles;
  } cases[] = {
      {{.efectivo = 120000}, 100000, Kind::Documento, 20000, 0, true},
      {{.efectivo = 80000}, 100000, Kind::Documento, 0, 20000, true},
      {{.efectivo = 80000}, 100000, Kind::Comprobante, -20000, 20000, false},
      {{.efectivo = 0.1, .credito = 0.2}, 0.3, Kind::Documento, 0, 0, true},
      {{.credito = 30000, .cheque = 20000, .bono = 50000}, 100000, Kind::Comprobante, 0, 0, true},
  };
  for (const Case& c : cases) {
    payments::Split s = payments::recompute(c.amounts, c.total, c.kind);
    EXPECT_DOUBLE_EQ(s.cambio, c.cambio) << c.amounts.sum();
    EXPECT_DOUBLE_EQ(s.faltante, c.faltante) << c.amounts.sum();
    EXPECT_EQ(s.settles, c.settles) << c.amounts.sum();
  }
  // Money uses a dot for thousands and a comma for decimals, with decimals only when present:
  // 1234.5 prints as "$1.234,5". The credit message always prints two decimals.
  for (auto [faltante, text] : {std::pair{20000.0, "Faltan $20.000"}, {1234.5, "Faltan $1.234,5"},
                                {0.25, "Faltan $0,25"}, {1500000.75, "Faltan $1.500.000,75"}})
    EXPECT_THAT(payments::shortfallMessage(faltante), testing::EndsWith(text)) << faltante;
  EXPECT_EQ(payments::creditMessage(50000),
            "El cupo de crédito disponible de $50.000,00 no alcanza para cubrir el valor ingresado");
}

class PaymentRulesTest : public DocumentRulesTest {
 protected:
  void SetUp() override {
    DocumentRulesTest::SetUp();
    addProduct({.plu = "P1", .stock = 100000});
    setCupo(50000);
  }
  void setCupo(double cupo) {
    // The upsert sets Cupo and CupoDisponible to the same value whether or not the customer
    // exists. Calling it again resets the available credit.
    db().query("INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, Cupo, CupoDisponible) VALUES "
               "('Cliente', '800', 'Tienda La 14', :Cupo, :Cupo) ON DUPLICATE KEY UPDATE Cupo = :Cupo, CupoDisponible = :Cupo")
        .bind("Cupo", cupo)
        .execute();
  }
  double cupo() {
    return db()
        .query("SELECT CupoDisponible FROM terceros WHERE NumeroIdentificacion = '800'")
        .one()
        .number("CupoDisponible");
  }

  // An invoice of `total` (a multiple of 100) to customer 800.
  DocumentKey invoice(const common::SessionContext& c, double total) {
    DocumentKey key = documents::create(c, "FV");
    documents::storeHeader(c, key, {.tercero = "800"}, documents::Modo::Creando);
    // Quantity is total / 100 units of P1, so 100000 gives 1000 units.
    documents::Outcome r = documents::addLine(c, key, draft("P1", total / 100));
    EXPECT_TRUE(r) << r.message;
    return key;
  }
  documents::PaymentRegistration pay(const DocumentKey& key, const Amounts& amounts,
                                     const common::SessionContext* c = nullptr) {
    // Uses the fixture's own session unless another one is passed. Registration is always in edit
    // mode.
    return documents::registerPayment(c ? *c : ctx, key, amounts, "", documents::Modo::Editando);
  }
  std::vector<common::SessionContext> clerks(int n) {
    std::vector<common::SessionContext> out;
    for (int i = 0; i < n; ++i) {
      std::string s = "c" + std::to_string(i);
      // Each clerk is a new user with its own login. The context gets the 'Principal' warehouse so
      // that sales are allowed.
      addUser({.numero = id(s), .correo = correo(s)});
      out.push_back(common::context(login(correo(s), "Clave-1").session()));
      out.back().vBodega = "Principal";
    }
    return out;
  }
};

// Opening and leaving the payment window registers again: the credit went down every time.
TEST_F(PaymentRulesTest, RegisteringAgainLowersTheCreditOnlyByWhatChanged) {
  DocumentKey fv = invoice(ctx, 100000);
  // Credit 30000 plus cheque 20000 take the whole 50000, so the cheque draws on the customer's
  // credit as well.
  const Amounts split{.efectivo = 50000, .credito = 30000, .cheque = 20000};
  ASSERT_TRUE(pay(fv, split).outcome);
  EXPECT_DOUBLE_EQ(cupo(), 0);
  // Registering the same split again charges nothing more.
  ASSERT_TRUE(pay(fv, split).outcome);
  EXPECT_DOUBLE_EQ(cupo(), 0);

  // Credit-backed amounts drop from 50000 to 10000, so 40000 goes back to the customer.
  ASSERT_TRUE(pay(fv, {.efectivo = 90000, .credito = 10000}).outcome);
  EXPECT_DOUBLE_EQ(cupo(), 40000);

  // 90.000 more than the 10.000 it holds: above the 40.000 left.
  auto refused = pay(fv, {.credito = 100000});
  EXPECT_EQ(refused.outcome.message,
            "El cupo de crédito disponible de $40.000,00 no alcanza para cubrir el valor ingresado");
  // A refused registration changes neither the customer's credit nor the stored amounts.
  EXPECT_DOUBLE_EQ(cupo(), 40000);
  EXPECT_DOUBLE_EQ(head(fv).number("Credito"), 10000);
  EXPECT_DOUBLE_EQ(head(fv).number("Efectivo"), 90000);
}

TEST_F(PaymentRulesTest, AnEmptySplitIsCashAndAVoidedDocumentTakesNoPayment) {
  DocumentKey fv = invoice(ctx, 100000);
  // An empty split is stored as cash for the whole total, leaving no shortfall.
  auto r = pay(fv, {});
  ASSERT_TRUE(r.outcome);
  EXPECT_DOUBLE_EQ(head(fv).number("Efectivo"), 100000);
  EXPECT_DOUBLE_EQ(r.split.faltante, 0);

  DocumentKey anulada = invoice(ctx, 100000);
  ASSERT_TRUE(documents::changeState(ctx, anulada, "Anulada", documents::Modo::Editando));
  // A voided document is refused before any credit is taken.
  EXPECT_EQ(pay(anulada, {.credito = 1000}).outcome.refusal, documents::Refusal::Anulada);
  EXPECT_DOUBLE_EQ(cupo(), 50000);
  EXPECT_DOUBLE_EQ(head(anulada).number("Credito"), 0);
}

// Two sessions selling to one customer overwrote each other's decrease, and both passed a
// limit that only one of them fitted in.
TEST_F(PaymentRulesTest, ClerksRegisteringAtOnceShareTheCreditWithoutLosingAnyDecrease) {
  constexpr int kClerks = 10;
  // Ten clerks each want 1000 of credit against 5000 available, so exactly five can fit.
  setCupo(5000);
  auto sessions = clerks(kClerks);
  std::vector<DocumentKey> invoices;
  for (const auto& c : sessions) invoices.push_back(invoice(c, 1000));
  auto results = vq::test::atOnce(
      kClerks, [&](int i) { return pay(invoices[i], {.credito = 1000}, &sessions[i]).outcome.message; });

  int accepted = 0;
  for (const std::string& r : results) {
    // An empty message means accepted. Every other result must be the credit refusal.
    if (r.empty()) ++accepted;
    else EXPECT_THAT(r, testing::StartsWith("El cupo de crédito disponible de $")) << r;
  }
  EXPECT_EQ(accepted, 5);
  EXPECT_DOUBLE_EQ(cupo(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_maestro WHERE Credito = 1000"), 5);
}

class InstrumentRulesTest : public PaymentRulesTest, public testing::WithParamInterface<const payments::Instrument*> {
 protected:
  // The parameter points to the cheque or deposit definition under test.
  const payments::Instrument& instrument() const { return *GetParam(); }
  payments::Apertura apertura(const DocumentKey& key) {
    // Ties the instrument to the invoice by company, branch, type and number. Its Fecha and Tipo
    // end up in the stored row.
    return {.ref = {.empresa = key.empresa, .sucursal = key.sucursal, .tipo = key.documento, .numero = key.numero},
            .fecha = "2026-12-01",
            .tipo = "Recibido",
            .tercero = "800",
            .monto = 50000};
  }
  payments::Entry entry(const std::string& numero, double valor, std::int64_t id = 0) {
    // An id of 0 saves a new row. Any other id edits that row.
    return {.id = id, .numero = numero, .valor = valor, .fecha = "2026-12-02", .cuentaBanco = "Bancolombia-9001",
            .banco = "Bancolombia", .cuenta = "123"};
  }
};

// An existing cheque or deposit found its own number and could never be saved again.
TEST_P(InstrumentRulesTest, ANumberIsUniqueOverTheTableButARowKeepsItsOwn) {
  DocumentKey fv1 = invoice(ctx, 100000), fv2 = invoice(ctx, 100000);
  auto first = payments::save(ctx, instrument(), apertura(fv1), entry("N-1", 30000));
  ASSERT_FALSE(first.refusal) << *first.refusal;
  // The same number on another invoice is refused with the instrument's own duplicate message.
  EXPECT_EQ(payments::save(ctx, instrument(), apertura(fv2), entry("N-1", 1000)).refusal, instrument().yaExiste);

  // Editing the row that holds N-1 keeps the number, because a row's own number never counts
  // against it.
  auto edited = payments::save(ctx, instrument(), apertura(fv1), entry("N-1", 25000, first.id));
  EXPECT_FALSE(edited.refusal);
  db::Connection& c = db();
  EXPECT_DOUBLE_EQ(payments::sumFor(c, instrument(), apertura(fv1).ref), 25000);
  // Excluding the row's own id gives the sum and number check of everything else. Here that is 0
  // and a free number.
  EXPECT_DOUBLE_EQ(payments::sumFor(c, instrument(), apertura(fv1).ref, first.id), 0);
  EXPECT_FALSE(payments::numberTaken(c, instrument(), "N-1", first.id));
  EXPECT_TRUE(payments::numberTaken(c, instrument(), "N-1", 0));

  auto row = db().query(std::string("SELECT * FROM ") + instrument().tabla).one();
  EXPECT_EQ(row.text("Estado"), "Pendiente");
  EXPECT_EQ(row.text("Tipo"), "Recibido");
  EXPECT_EQ(row.text("TipoDocumentoCruce"), "FV");
  EXPECT_EQ(row.text("Fecha"), "2026-12-01");
  // The edit audit action is the instrument's prefix followed by the document key, with the number
  // as the affected record.
  EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = '") + instrument().edita +
                  "FV-1' AND RegistroAfectado = 'N-1'"),
            1);

  EXPECT_TRUE(payments::remove(ctx, instrument(), apertura(fv1).ref, first.id));
  EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + instrument().tabla), 0);
  EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = '") + instrument().elimina +
                  "FV-1' AND ModuloAfectado = '" + instrument().moduloElimina + "'"),
            1);
}

// Sessions storing the same number at once: one row, the others told, none fails.
TEST_P(InstrumentRulesTest, ANumberStoredByTwoSessionsAtOnceIsKeptOnce) {
  constexpr int kClerks = 6;
  auto sessions = clerks(kClerks);
  std::vector<DocumentKey> invoices;
  for (const auto& c : sessions) invoices.push_back(invoice(c, 100000));
  // An empty refusal means stored. Exactly one session may store N-7, and every other gets the
  // duplicate message rather than a failure.
  auto results = vq::test::atOnce(kClerks, [&](int i) {
    return payments::save(sessions[i], instrument(), apertura(invoices[i]), entry("N-7", 1000)).refusal.value_or("");
  });
  EXPECT_EQ(std::count(results.begin(), results.end(), ""), 1);
  EXPECT_EQ(std::count(results.begin(), results.end(), instrument().yaExiste), kClerks - 1);
  EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + instrument().tabla), 1);
}

// A deposit needs only its value and account: deposits without a number do not clash.
TEST_F(PaymentRulesTest, DepositsWithoutANumberAreKeptSideBySide) {
  DocumentKey fv = invoice(ctx, 100000);
  payments::Apertura a{.ref = {.empresa = fv.empresa, .sucursal = fv.sucursal, .tipo = fv.documento, .numero = fv.numero},
                       .fecha = "2026-12-01", .tipo = "Recibido", .tercero = "800", .monto = 50000};
  for (int i = 0; i < 2; ++i) {
    // No number is given, so both deposits are saved and stored with a NULL NumeroConsignacion.
    auto saved = payments::save(ctx, payments::kConsignaciones, a,
                                {.valor = 1000, .fecha = "2026-12-02", .cuentaBanco = "Bancolombia-9001"});
    EXPECT_FALSE(saved.refusal) << *saved.refusal;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM consignaciones WHERE NumeroConsignacion IS NULL"), 2);
}

INSTANTIATE_TEST_SUITE_P(ChequesAndDeposits, InstrumentRulesTest,
                         testing::Values(&payments::kCheques, &payments::kConsignaciones),
                         [](const auto& info) { return std::string(info.param->tabla); });

}  // namespace
