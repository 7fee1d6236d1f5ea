/*
 * Drives random sequences of sales, payments, returns and voids through the document and treasury
 * business rules, and checks the receivables report and each customer's available credit against a
 * model kept in the test. The fixture sells one product to three customers. sell, applyVoucher and
 * returnUnits each carry out one operation the way the screens do, and the test records it in a
 * Sale or an Applied. In the model, a sale's open balance is what its payment forms left owed less
 * every live voucher or return applied to it, and voided sales drop out. At the end the report
 * table built by fillOpenItems is summed per customer and compared in cents.
 */
#include <cmath>
#include <map>
#include <random>

#include "documents/document_payment.h"
#include "documents/return_rules.h"
#include "documents/rules_fixture.h"
#include "treasury/open_items.h"
#include "treasury/voucher_crossing.h"
#include "treasury/voucher_store.h"

using documents::DocumentKey;

namespace {

// Balances are summed from floating-point pesos, so they are compared as whole cents; llround
// rounds to the nearest, e.g. 150.5 gives 15050.
long long cents(double pesos) { return std::llround(pesos * 100); }

class ReceivablesPropertyTest : public DocumentRulesTest {
 protected:
  // Every customer starts with both Cupo and CupoDisponible equal to this, so the final check
  // expects kCupo less the customer's balance.
  static constexpr double kCupo = 1e9;
  const std::vector<std::string> customers{"701", "702", "703"};

  // The base SetUp must run first so that db() and ctx are ready. The stock covers 300 steps of at
  // most 9 units each.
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

  // A receipt of `valor` from the document's customer, spread over the document's items and
  // crossed, as the voucher editor does it.
  treasury::VoucherRef applyVoucher(const DocumentKey& key, const std::string& tercero, double valor) {
    // The voucher is stored in Creando mode and then chosen and crossed in Editando mode, because
    // by then it already exists.
    treasury::VoucherRef v = treasury::createVoucher(ctx, "CI");
    auto stored = treasury::storeVoucher(ctx, v, {.concepto = "Cartera ventas", .total = valor, .tercero = tercero},
                                         documents::Modo::Creando);
    EXPECT_TRUE(stored) << stored.message;
    treasury::offerOpenItems(ctx, v, tercero);
    double resto = valor;
    // Only this document's items are taken, matched by "documento-numero" (e.g. FV-7), oldest Id
    // first. A document may have several items, one per open payment form.
    for (const db::Row& item : db().query("SELECT Id, Saldo FROM " + treasury::openItemsTable(ctx).quoted() +
                                          " WHERE NumeroDocumento = :N ORDER BY Id")
                                   .bind("N", key.documento + "-" + std::to_string(key.numero))
                                   .all()) {
      // Each item takes what remains, up to its balance: valor 70 over balances 50 and 40 chooses
      // 50, then 20.
      double este = std::min(resto, item.number("Saldo"));
      // Stops at the first item where nothing more can be taken, either because valor is used up
      // or because that item has no balance.
      if (este <= 0) break;
      auto chosen = treasury::choose(ctx, v, documents::Modo::Editando, item.integer("Id"), este);
      EXPECT_TRUE(chosen.outcome) << chosen.outcome.message;
      resto -= este;
    }
    auto crossed = treasury::crossVoucher(ctx, v, documents::Modo::Editando);
    EXPECT_TRUE(crossed) << crossed.message;
    return v;
  }
  void changeVoucher(const treasury::VoucherRef& v, const std::string& estado) {
    auto r = treasury::storeVoucher(ctx, v, {.estado = estado}, documents::Modo::Editando);
    EXPECT_TRUE(r) << r.message;
  }
  // `unidades` of the document's product brought back through a return; its total.
  std::optional<std::pair<documents::ReturnKey, double>> returnUnits(const DocumentKey& key, int unidades) {
    // The return is crossed to the sale by its number. A line is added only if that crossing
    // succeeded; otherwise the crossing's failure stands in as the line's outcome.
    documents::ReturnKey r = documents::createReturn(ctx);
    auto crossing = documents::chooseCrossing(ctx, r, key.documento, std::to_string(key.numero),
                                              documents::CrossingTrigger::Numero, documents::Modo::Creando);
    auto line = crossing.outcome ? documents::addReturnLine(ctx, r, {.codigo = "P1", .cantidad = std::to_string(unidades)})
                                 : crossing.outcome;
    if (!line) {
      // A refused return is abandoned so that no half-built return stays open; the caller then
      // records nothing.
      documents::leaveReturn(ctx, r, documents::Modo::Creando);
      return std::nullopt;
    }
    // The total comes from the stored return header, which is what the rules priced, not from the
    // units asked for.
    return std::pair{r, documents::returnHeader(ctx, r)->number("Total")};
  }

  struct Sale {
    DocumentKey key;
    std::string tercero;
    int unidades = 0;
    // Read back from the header after registering payment, so it holds what the rules stored and
    // not the split that was requested.
    double owed = 0;  // its open forms
    bool voided = false;
    bool returned = false;  // a live return crosses it
  };
  // A voucher or a return against a sale; voiding it takes it back.
  struct Applied {
    // An index rather than a pointer, because sales keeps growing and push_back may move its
    // elements.
    std::size_t sale = 0;
    double valor = 0;
    bool live = true;
    // Exactly one of voucher and devolucion is set by each push in the test; the void branch
    // relies on this.
    std::optional<treasury::VoucherRef> voucher;
    std::optional<documents::ReturnKey> devolucion;
  };

  Sale sell(std::mt19937& random) {
    Sale s;
    // One document in four is of code RV, the rest FV.
    s.key = documents::create(ctx, random() % 4 == 0 ? "RV" : "FV");
    s.tercero = customers[random() % customers.size()];
    documents::storeHeader(ctx, s.key, {.tercero = s.tercero}, documents::Modo::Creando);
    s.unidades = 1 + static_cast<int>(random() % 9);
    add(s.key, "P1", s.unidades);
    double total = head(s.key).number("Total");
    payments::Amounts split{.credito = total};
    // One sale in three is split half credit, half cheque, with the floor going to credit: a total
    // of 1001 gives 500 credit and 501 cheque.
    if (random() % 3 == 0) split = {.credito = std::floor(total / 2), .cheque = total - std::floor(total / 2)};
    auto r = documents::registerPayment(ctx, s.key, split, "", documents::Modo::Editando);
    EXPECT_TRUE(r.outcome) << r.outcome.message;
    db::Row h = head(s.key);
    s.owed = h.number("Credito") + h.number("Cheque") + h.number("Consignacion");
    return s;
  }

  // Each customer's balance as the reports compute it, in cents.
  std::map<std::string, long long> reportedBalances() {
    // Runs with an empty filter, so every customer's receivables are written into the
    // prueba_propiedad table.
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

// Sales on credit (some half by cheque), voids and restores, a sale moved to another customer,
// receipts crossed against sales and returns of their goods, each voided and restored again,
// all through the business rules: every customer's balance is its sales less what is applied to
// them, and its available credit the line less that balance.
TEST_F(ReceivablesPropertyTest, BalancesAndCreditFollowEverySequenceOfSalesPaymentsReturnsAndVoids) {
  // A fixed seed makes every run replay the same 300 steps.
  std::mt19937 random(1616);
  std::vector<Sale> sales;
  std::vector<Applied> applied;
  // The model balance of sale i: 500 owed with live applications of 120 and 80 leaves 300, while
  // voided applications do not count.
  auto open = [&](std::size_t i) {
    double o = sales[i].owed;
    for (const Applied& a : applied)
      if (a.live && a.sale == i) o -= a.valor;
    return o;
  };
  for (int step = 0; step < 300; ++step) {
    int action = static_cast<int>(random() % 10);
    // About three steps in ten make a new sale, and the first step always does, because the later
    // branches need a sale to pick.
    if (sales.empty() || action < 3) {
      sales.push_back(sell(random));
      continue;
    }
    std::size_t i = random() % sales.size();
    // The reference stays valid because none of the branches below pushes onto sales.
    Sale& s = sales[i];
    if (action == 3) {
      // A sale whose goods came back by a live return is voided only once the return is.
      auto r = documents::changeState(ctx, s.key, s.voided ? "Registrada" : "Anulada", documents::Modo::Editando);
      // Restoring a voided sale must always succeed, and voiding must succeed exactly when no live
      // return crosses it.
      ASSERT_EQ(static_cast<bool>(r), s.voided || !s.returned) << r.message;
      if (r) s.voided = !s.voided;
    } else if (action == 4 && !s.voided) {
      // The new customer may be the same as the old one; the sale's whole balance then counts
      // under whichever customer is current.
      s.tercero = customers[random() % customers.size()];
      auto r = documents::storeHeader(ctx, s.key, {.tercero = s.tercero}, documents::Modo::Editando);
      ASSERT_TRUE(r) << r.message;
    } else if (action < 7 && !s.voided && open(i) >= 1) {
      // A random 0 to 99 percent of what is open, at least 1: with 250 open, 40 percent gives 100
      // and 0 percent gives 1. It never exceeds the open balance.
      double valor = std::max(1.0, std::floor(open(i) * static_cast<double>(random() % 100) / 100));
      applied.push_back({.sale = i, .valor = valor, .voucher = applyVoucher(s.key, s.tercero, valor)});
    } else if (action == 7 && !s.voided && !s.returned) {
      // One to all of the sale's units; a sale holds at most one live return at a time.
      if (auto r = returnUnits(s.key, 1 + static_cast<int>(random() % s.unidades))) {
        s.returned = true;
        applied.push_back({.sale = i, .valor = r->second, .devolucion = r->first});
      }
    } else if (action > 7 && !applied.empty()) {
      Applied& a = applied[random() % applied.size()];
      const char* estado = a.live ? "Anulada" : "Registrada";
      bool done = true;
      // Voucher state changes are asserted inside changeVoucher, so only a return that the rules
      // refuse leaves the model unchanged.
      if (a.voucher) changeVoucher(*a.voucher, estado);
      else done = static_cast<bool>(documents::changeReturnState(ctx, *a.devolucion, estado, documents::Modo::Editando));
      if (!done) continue;
      a.live = !a.live;
      // Voiding or restoring a return also clears or sets the sale's flag, which governs whether
      // the sale may be voided.
      if (a.devolucion) sales[a.sale].returned = a.live;
    }
  }

  std::map<std::string, long long> expected;
  for (std::size_t i = 0; i < sales.size(); ++i)
    if (!sales[i].voided) expected[sales[i].tercero] += cents(open(i));
  std::map<std::string, long long> reported = reportedBalances();
  for (const std::string& c : customers) {
    EXPECT_EQ(reported[c], expected[c]) << c;
    EXPECT_EQ(cents(cupoDisponible(c)), cents(kCupo) - expected[c]) << c;
  }
}
