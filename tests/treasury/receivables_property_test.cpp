#include <cmath>
#include <map>
#include <random>

#include "documents/document_payment.h"
#include "documents/rules_fixture.h"
#include "treasury/open_items.h"

using documents::DocumentKey;

namespace {

long long cents(double pesos) { return std::llround(pesos * 100); }

class ReceivablesPropertyTest : public DocumentRulesTest {
 protected:
  static constexpr double kCupo = 1e9;
  const std::vector<std::string> customers{"701", "702", "703"};

  void SetUp() override {
    DocumentRulesTest::SetUp();
    addProduct({.plu = "P1", .stock = 1e6});
    for (const std::string& c : customers)
      db().query("INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, Cupo, CupoDisponible) VALUES "
                 "('Cliente', :N, :N, :Cupo, :Cupo)")
          .bind("N", c)
          .bind("Cupo", kCupo)
          .execute();
  }

  // What the voucher screen stores when it applies `valor` to a document: a registered crossing.
  void applyVoucher(int voucher, const DocumentKey& key, const std::string& tercero, double valor) {
    db::Transaction tx(db());
    treasury::lockCredit(tx, tercero);
    tx.query("INSERT INTO comprobantes_detalle_cartera (Empresa, Sucursal, Documento, Numero, TipoDocumentoCruce, "
             "NumeroDocumentoCruce, Valor, Estado) VALUES (:E, :S, 'CI', :V, :D, :N, :Valor, 'Registrada')")
        .bind("E", key.empresa)
        .bind("S", key.sucursal)
        .bind("V", voucher)
        .bind("D", key.documento)
        .bind("N", key.numero)
        .bind("Valor", valor)
        .execute();
    treasury::refreshCredit(tx, tercero);
    tx.commit();
  }
  // What the returns screen stores for a registered return of `total` against a document.
  void registerReturn(int numero, const DocumentKey& key, const std::string& tercero, double total) {
    db::Transaction tx(db());
    treasury::lockCredit(tx, tercero);
    tx.query("INSERT INTO devoluciones_maestro (Estado, Empresa, Sucursal, Numero, Total, TipoDocumentoCruce, "
             "NumeroDocumentoCruce) VALUES ('Registrada', :E, :S, :N, :Total, :D, :ND)")
        .bind("E", key.empresa)
        .bind("S", key.sucursal)
        .bind("N", numero)
        .bind("Total", total)
        .bind("D", key.documento)
        .bind("ND", key.numero)
        .execute();
    treasury::refreshCredit(tx, tercero);
    tx.commit();
  }

  struct Sale {
    DocumentKey key;
    std::string tercero;
    double owed = 0;     // its open forms
    double applied = 0;  // vouchers and returns against it
    bool voided = false;
  };

  Sale sell(std::mt19937& random) {
    Sale s;
    s.key = documents::create(ctx, random() % 4 == 0 ? "RV" : "FV");
    s.tercero = customers[random() % customers.size()];
    documents::storeHeader(ctx, s.key, {.tercero = s.tercero}, documents::Modo::Creando);
    add(s.key, "P1", 1 + random() % 9);
    double total = head(s.key).number("Total");
    payments::Amounts split{.credito = total};
    if (random() % 3 == 0) split = {.credito = std::floor(total / 2), .cheque = total - std::floor(total / 2)};
    auto r = documents::registerPayment(ctx, s.key, split, "", documents::Modo::Editando);
    EXPECT_TRUE(r.outcome) << r.outcome.message;
    db::Row h = head(s.key);
    s.owed = h.number("Credito") + h.number("Cheque") + h.number("Consignacion");
    return s;
  }

  // Each customer's balance as the reports compute it, in cents.
  std::map<std::string, long long> reportedBalances() {
    treasury::fillOpenItems(db(), db::Identifier::checked("prueba_propiedad"), treasury::Side::Receivables, {});
    std::map<std::string, long long> out;
    for (const db::Row& r : db().query("SELECT Tercero, SUM(Saldo) AS s FROM prueba_propiedad GROUP BY Tercero").all())
      out[r.text("Tercero")] = cents(r.number("s"));
    return out;
  }
  double cupoDisponible(const std::string& tercero) {
    return db()
        .query("SELECT CupoDisponible FROM terceros WHERE NumeroIdentificacion = :T")
        .bind("T", tercero)
        .one()
        .number("CupoDisponible");
  }
};

}  // namespace

// Sales on credit (some half by cheque), voids and restores through the document rules, and
// vouchers and returns applied to them: every customer's balance is its sales less what was
// applied to them, and its available credit the line less that balance.
TEST_F(ReceivablesPropertyTest, BalancesAndCreditFollowEverySequenceOfSalesPaymentsReturnsAndVoids) {
  std::mt19937 random(1616);
  std::vector<Sale> sales;
  int vouchers = 0, returns = 0;
  for (int step = 0; step < 300; ++step) {
    int action = static_cast<int>(random() % 10);
    if (sales.empty() || action < 3) {
      sales.push_back(sell(random));
      continue;
    }
    Sale& s = sales[random() % sales.size()];
    double open = s.owed - s.applied;
    if (action < 5) {
      s.voided = !s.voided;
      auto r = documents::changeState(ctx, s.key, s.voided ? "Anulada" : "Registrada", documents::Modo::Editando);
      ASSERT_TRUE(r) << r.message;
    } else if (!s.voided && open >= 1) {
      double valor = std::max(1.0, std::floor(open * (random() % 100) / 100));
      if (action < 8) applyVoucher(++vouchers, s.key, s.tercero, valor);
      else registerReturn(++returns, s.key, s.tercero, valor);
      s.applied += valor;
    }
  }

  std::map<std::string, long long> expected;
  for (const Sale& s : sales)
    if (!s.voided) expected[s.tercero] += cents(s.owed - s.applied);
  std::map<std::string, long long> reported = reportedBalances();
  for (const std::string& c : customers) {
    EXPECT_EQ(reported[c], expected[c]) << c;
    EXPECT_EQ(cents(cupoDisponible(c)), cents(kCupo) - expected[c]) << c;
  }
}
