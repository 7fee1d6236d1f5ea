/*
 * Tests the open items of receivables and payables and the credit still available to a customer.
 * The fixture inserts documents, vouchers, crossing rows and returns, then fillOpenItems writes
 * the items into prueba_cartera, which items() reads back as "CODE-NUMBER|TipoCredito" → Saldo.
 * refreshCredit and refreshAllCredit rewrite terceros.CupoDisponible inside a caller's
 * transaction, and itemBalance reads one item's balance. The concurrent cases use their own
 * connections, and one payer retries when it is picked as a deadlock victim.
 */
#include <map>

#include "db/error.h"
#include "documents/rules_fixture.h"
#include "support/at_once.h"
#include "treasury/open_items.h"

using treasury::Side;

namespace {

constexpr const char* kSucursal = "Principal";

// The document has no total field: addDoc stores the sum of the four payment forms as Total.
struct Doc {
  std::string documento = "FV";
  int numero = 1;
  std::string tercero = "900";
  double credito = 0, cheque = 0, consignacion = 0, efectivo = 0;
  std::string fecha = "2026-01-10";
  std::string vencimiento = "2026-02-10";
  std::string factura = "0";
  std::string estado = "Registrada";
  std::string sucursal = kSucursal;
};

// By default, a registered, uncrossed "CI" receivable voucher of customer 900 under "Cartera
// ventas".
struct Voucher {
  std::string documento = "CI";
  int numero = 1;
  std::string tercero = "900";
  double total = 0;
  std::string naturaleza = "CXC";
  std::string concepto = "Cartera ventas";
  std::string cruzado = "No";
  std::string estado = "Registrada";
};

class OpenItemsTest : public DocumentRulesTest {
 protected:
  // The base SetUp runs first, then customer 900, whom Doc and Voucher default to, gets a credit
  // line of 100000.
  void SetUp() override {
    DocumentRulesTest::SetUp();
    addThirdParty("900", 100000);
  }

  // Cupo and CupoDisponible both start at cupo, and the name is "Tercero " followed by the number.
  void addThirdParty(const std::string& numero, double cupo, const std::string& zona = "Norte",
                     const std::string& categoria = "Cliente") {
    db().query("INSERT INTO terceros (NumeroIdentificacion, Nombre, Zona, Cupo, CupoDisponible, Categoria) "
               "VALUES (:N, CONCAT('Tercero ', :N), :Zona, :Cupo, :Cupo, :Categoria)")
        .bind("N", numero)
        .bind("Zona", zona)
        .bind("Cupo", cupo)
        .bind("Categoria", categoria)
        .execute();
  }
  // Taking a connection lets the concurrent cases insert inside their own transactions. Total is
  // the sum of the forms; for example, credit 50, cheque 50 and cash 20 store 120.
  void addDoc(db::Connection& c, const Doc& d) {
    c.query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Vencimiento, "
            "Tercero, Vendedor, Total, Credito, Cheque, Consignacion, Efectivo, Factura) VALUES (:Estado, :E, :S, :D, "
            ":N, :F, :V, :T, 'v1', :Total, :Cr, :Ch, :Co, :Ef, :Fa)")
        .bind("Estado", d.estado)
        .bind("E", kEmpresa)
        .bind("S", d.sucursal)
        .bind("D", d.documento)
        .bind("N", d.numero)
        .bind("F", d.fecha)
        .bind("V", d.vencimiento)
        .bind("T", d.tercero)
        .bind("Total", d.credito + d.cheque + d.consignacion + d.efectivo)
        .bind("Cr", d.credito)
        .bind("Ch", d.cheque)
        .bind("Co", d.consignacion)
        .bind("Ef", d.efectivo)
        .bind("Fa", d.factura)
        .execute();
  }
  void addDoc(const Doc& d) { addDoc(db(), d); }
  // The date is fixed at 2026-01-05 and Observaciones at 'Anticipo', which is the name the
  // expected Anticipo items carry.
  void addVoucher(const Voucher& v) {
    db().query("INSERT INTO comprobantes_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Tercero, "
               "Concepto, Observaciones, Cruzado, Total, Naturaleza) VALUES (:Estado, :E, :S, :D, :N, '2026-01-05', "
               ":T, :C, 'Anticipo', :Cruzado, :Total, :Nat)")
        .bind("Estado", v.estado)
        .bind("E", kEmpresa)
        .bind("S", kSucursal)
        .bind("D", v.documento)
        .bind("N", v.numero)
        .bind("T", v.tercero)
        .bind("C", v.concepto)
        .bind("Cruzado", v.cruzado)
        .bind("Total", v.total)
        .bind("Nat", v.naturaleza)
        .execute();
  }
  // A crossing row of voucher CI-<voucher> against <code>-<numero>.
  void cross(db::Connection& c, int voucher, const std::string& codigo, int numero, double valor,
             const std::string& estado = "Registrada", const std::string& sucursal = kSucursal) {
    // The crossing voucher's code is always 'CI'; only its number, the crossed document, the
    // value, the state and the branch vary.
    c.query("INSERT INTO comprobantes_detalle_cartera (Empresa, Sucursal, Documento, Numero, TipoDocumentoCruce, "
            "NumeroDocumentoCruce, Valor, Estado) VALUES (:E, :S, 'CI', :V, :TD, :ND, :Valor, :Estado)")
        .bind("E", kEmpresa)
        .bind("S", sucursal)
        .bind("V", voucher)
        .bind("TD", codigo)
        .bind("ND", numero)
        .bind("Valor", valor)
        .bind("Estado", estado)
        .execute();
  }
  void cross(int voucher, const std::string& codigo, int numero, double valor,
             const std::string& estado = "Registrada", const std::string& sucursal = kSucursal) {
    cross(db(), voucher, codigo, numero, valor, estado, sucursal);
  }
  void giveBack(int numero, const std::string& codigo, int cruce, double total, const std::string& estado = "Registrada",
                const std::string& sucursal = kSucursal) {
    // Inserts a return of Total against the document named by codigo and cruce.
    db().query("INSERT INTO devoluciones_maestro (Estado, Empresa, Sucursal, Numero, Total, TipoDocumentoCruce, "
               "NumeroDocumentoCruce) VALUES (:Estado, :E, :S, :N, :Total, :TD, :ND)")
        .bind("Estado", estado)
        .bind("E", kEmpresa)
        .bind("S", sucursal)
        .bind("N", numero)
        .bind("Total", total)
        .bind("TD", codigo)
        .bind("ND", cruce)
        .execute();
  }

  // NumeroDocumento|TipoCredito -> Saldo of a fresh computation.
  std::map<std::string, double> items(Side side, const treasury::OpenItemsFilter& filter = {},
                                      const std::optional<treasury::VoucherKey>& voucher = {}) {
    // Every call refills the same fixed table, and the returned count must equal the number of
    // distinct keys read back, so two items sharing a key fail that check.
    auto table = db::Identifier::checked("prueba_cartera");
    std::size_t n = treasury::fillOpenItems(db(), table, side, filter, voucher);
    std::map<std::string, double> out;
    for (const db::Row& r : db().query("SELECT NumeroDocumento, TipoCredito, Saldo FROM prueba_cartera").all())
      out[r.text("NumeroDocumento") + "|" + r.text("TipoCredito")] = r.number("Saldo");
    EXPECT_EQ(n, out.size());
    return out;
  }
  double cupoDisponible(const std::string& tercero) {
    return db()
        .query("SELECT CupoDisponible FROM terceros WHERE NumeroIdentificacion = :T")
        .bind("T", tercero)
        .one()
        .number("CupoDisponible");
  }
  // Refreshes one customer in its own transaction and commits, so cupoDisponible sees the result.
  void refresh(const std::string& tercero) {
    db::Transaction tx(db());
    treasury::refreshCredit(tx, tercero);
    tx.commit();
  }
};

using Items = std::map<std::string, double>;

}  // namespace

// FV-1's cash is not an item, while its credit and cheque stay at 50 each. FV-2 is 100 − 30
// crossed − 20 returned = 50. FV-3's 70 clears the 60 of credit and 10 of the 40 deposit, leaving
// 30.
TEST_F(OpenItemsTest, EachOpenPaymentFormIsAnItemAndWhatWasAppliedIsSpreadOverThem) {
  addDoc({.numero = 1, .credito = 50, .cheque = 50, .efectivo = 20});
  addDoc({.numero = 2, .credito = 100});
  cross(1, "FV", 2, 30);
  giveBack(1, "FV", 2, 20);
  addDoc({.numero = 3, .credito = 60, .consignacion = 40});
  cross(2, "FV", 3, 70);  // covers the credit and part of the deposit
  EXPECT_EQ(items(Side::Receivables), (Items{{"FV-1|Ventas a crédito", 50},
                                             {"FV-1|Ventas en cheque", 50},
                                             {"FV-2|Ventas a crédito", 50},
                                             {"FV-3|Ventas consignacion o transferencia", 30}}));
}

// Only registered crossings and returns of the document's own company, branch, code and
// number count; voided or converted documents and other third parties owe nothing here.
TEST_F(OpenItemsTest, OnlyWhatBelongsToTheDocumentCounts) {
  // FV-1 stays at 100. Each crossing or return against it is voided, in branch "Norte", or aimed
  // at RV-1, so none of them reduces it.
  addBranch(kEmpresa, "Norte");
  addThirdParty("9001", 0);
  addDoc({.numero = 1, .credito = 100});
  cross(1, "FV", 1, 30, "Anulada");
  cross(2, "FV", 1, 10, "Registrada", "Norte");
  cross(3, "RV", 1, 10);
  giveBack(1, "FV", 1, 5, "Anulada");
  giveBack(2, "FV", 1, 5, "Registrada", "Norte");
  addDoc({.documento = "RV", .numero = 1, .credito = 70, .factura = "4"});  // invoiced later: owed through its FV
  addDoc({.numero = 2, .credito = 10, .estado = "Anulada"});
  addDoc({.numero = 3, .tercero = "9001", .credito = 15});
  // The purchase appears only on the payables side, as "Compras a crédito".
  addDoc({.documento = "FC", .numero = 1, .credito = 99});
  EXPECT_EQ(items(Side::Receivables, {.tercero = "900"}), (Items{{"FV-1|Ventas a crédito", 100}}));
  EXPECT_EQ(items(Side::Receivables, {.tercero = "9001"}), (Items{{"FV-3|Ventas a crédito", 15}}));
  EXPECT_EQ(items(Side::Payables), (Items{{"FC-1|Compras a crédito", 99}}));
}

TEST_F(OpenItemsTest, UnappliedReceiptsCountAgainstTheBalanceInReportsAndAreOfferedToOtherVouchers) {
  addDoc({.numero = 1, .credito = 100});
  addVoucher({.numero = 1, .total = 40});
  addVoucher({.numero = 2, .total = 25});  // the voucher being edited
  addVoucher({.numero = 3, .total = 99, .cruzado = "Si"});
  addVoucher({.numero = 4, .total = 99, .concepto = "Gastos"});
  addVoucher({.documento = "CE", .numero = 1, .total = 15, .concepto = "Prestamos"});
  // With no voucher given, CI-1 and CI-2 reduce the balance as −40 and −25, while the "CE" loan
  // shows +15. The crossed CI-3 and the "Gastos" CI-4 are absent.
  EXPECT_EQ(items(Side::Receivables), (Items{{"FV-1|Ventas a crédito", 100},
                                             {"CI-1|Anticipo", -40},
                                             {"CI-2|Anticipo", -25},
                                             {"CE-1|Anticipo", 15}}));
  // When CI-2 is the voucher being edited, it is left out and the other receipt is offered as a
  // positive 40.
  EXPECT_EQ(items(Side::Receivables, {.tercero = "900"}, treasury::VoucherKey{kEmpresa, kSucursal, "CI", 2}),
            (Items{{"FV-1|Ventas a crédito", 100}, {"CI-1|Anticipo", 40}, {"CE-1|Anticipo", 15}}));
}

// Third parties "12"/"112" and zones "Sur"/"Sureste" each pair a value with a longer one that
// contains it. The due range keeps 2026-03-09 and drops 2026-03-02, and CI-9 does not exist, so
// 112's voucher is not offered for 12.
TEST_F(OpenItemsTest, FiltersCompareWholeValues) {
  addThirdParty("12", 0, "Sur");
  addThirdParty("112", 0, "Sureste");
  addDoc({.numero = 1, .tercero = "12", .credito = 10, .vencimiento = "2026-03-02"});
  addDoc({.numero = 2, .tercero = "112", .credito = 20, .vencimiento = "2026-03-09"});
  addVoucher({.numero = 1, .tercero = "112", .total = 5});
  EXPECT_EQ(items(Side::Receivables, {.tercero = "12"}), (Items{{"FV-1|Ventas a crédito", 10}}));
  EXPECT_EQ(items(Side::Receivables, {.zona = "Sur"}), (Items{{"FV-1|Ventas a crédito", 10}}));
  EXPECT_EQ(items(Side::Receivables, {.venceDesde = "2026-03-03", .venceHasta = "2026-03-09"}),
            (Items{{"FV-2|Ventas a crédito", 20}}));
  EXPECT_EQ(items(Side::Receivables, {.tercero = "12"}, treasury::VoucherKey{kEmpresa, kSucursal, "CI", 9}),
            (Items{{"FV-1|Ventas a crédito", 10}}));
}

// Customer 901's line of 100, less the 50 − 20 = 30 still owed, leaves 70. Voiding the crossing
// raises the debt back to 50, leaving 50.
TEST_F(OpenItemsTest, CreditIsTheLineLessWhatIsOwedAndStopsCountingAVoidedReceipt) {
  addThirdParty("901", 100);
  addThirdParty("902", 100);
  addDoc({.numero = 1, .tercero = "901", .credito = 50});
  cross(1, "FV", 1, 20);
  refresh("901");
  refresh("902");
  EXPECT_EQ(cupoDisponible("901"), 70);
  EXPECT_EQ(cupoDisponible("902"), 100);
  set("UPDATE comprobantes_detalle_cartera SET Estado = 'Anulada'");
  refresh("901");
  EXPECT_EQ(cupoDisponible("901"), 50);

  set("UPDATE terceros SET CupoDisponible = 0");
  db::Transaction tx(db());
  treasury::refreshAllCredit(tx);
  tx.commit();
  EXPECT_EQ(cupoDisponible("901"), 50);
  EXPECT_EQ(cupoDisponible("902"), 100);
}

// The second transaction read the customer before the first committed; its balance must
// still include the first one's payment.
TEST_F(OpenItemsTest, BalancesReadTheLatestCommittedRowsWhateverTheTransactionSawBefore) {
  addDoc({.numero = 1, .credito = 1000});
  addDoc({.numero = 2, .credito = 1000});
  db::Connection a(company.settings()), b(company.settings());
  db::Transaction late(a);
  // This read happens before b commits, so the identical read after the commit must still return
  // 0.
  EXPECT_EQ(late.query("SELECT COUNT(*) AS n FROM comprobantes_detalle_cartera").one().integer("n"), 0);
  {
    db::Transaction first(b);
    cross(b, 1, "FV", 1, 300);
    treasury::refreshCredit(first, "900");
    first.commit();
  }
  // Its own snapshot still shows no crossing.
  EXPECT_EQ(late.query("SELECT COUNT(*) AS n FROM comprobantes_detalle_cartera").one().integer("n"), 0);
  // 1000 − 300 = 700 shows that itemBalance sees b's committed crossing despite late's earlier
  // read.
  EXPECT_EQ(treasury::itemBalance(late, Side::Receivables, kEmpresa, kSucursal, "FV-1"), 700);
  cross(a, 2, "FV", 2, 200);
  treasury::refreshCredit(late, "900");
  late.commit();
  // 100000 minus 700 left on FV-1 and 800 left on FV-2 gives 98500.
  EXPECT_EQ(cupoDisponible("900"), 100000 - 1500);
}

// Each payer crosses its own invoice and refreshes the credit, begun again when the server
// picks it as a deadlock victim, as the business actions are.
TEST_F(OpenItemsTest, TransactionsPayingOneCustomerAtOnceLoseNothing) {
  // Each payer i, starting at 0, crosses FV-(i+1) with voucher i+1 for 100 on its own connection.
  // The four payers leave 4 × 900 owed, so the expected credit is 96400.
  constexpr int kPayers = 4;
  for (int i = 1; i <= kPayers; ++i) addDoc({.numero = i, .credito = 1000});
  auto results = vq::test::atOnce(kPayers, [&](int i) {
    db::Connection c(company.settings());
    // Only deadlocks are retried, for up to 50 attempts. Any other error, or the last deadlock, is
    // returned as its text, and an empty string means the payer committed.
    for (int attempt = 1;; ++attempt) {
      try {
        db::Transaction tx(c);
        cross(c, i + 1, "FV", i + 1, 100);
        treasury::refreshCredit(tx, "900");
        tx.commit();
        return std::string();
      } catch (const db::Error& e) {
        if (!db::isDeadlock(e) || attempt == 50) return std::string(e.what());
      }
    }
  });
  for (int i = 0; i < kPayers; ++i) EXPECT_EQ(results[i], "") << i;
  EXPECT_EQ(cupoDisponible("900"), 100000 - kPayers * 900);
}

// A mark without a number, with trailing characters, or without a code must throw db::Error. A
// well-formed mark with no document behind it gives 0.
TEST_F(OpenItemsTest, ItemBalanceRefusesAMalformedMark) {
  db::Transaction tx(db());
  for (const char* bad : {"FV", "FV-", "FV-1x", "-3"})
    EXPECT_THROW(treasury::itemBalance(tx, Side::Receivables, kEmpresa, kSucursal, bad), db::Error) << bad;
  EXPECT_EQ(treasury::itemBalance(tx, Side::Receivables, kEmpresa, kSucursal, "FV-77"), 0);
}
