/*
 * Checks inventory::reconstruct, which rebuilds each product's total and per-warehouse stock from
 * its registered documents. The tests corrupt the stored stock with breakStock, run the rebuild,
 * and compare against what the documents made. They cover random histories, the group filter,
 * serial unit marks, a company-bound user, the database lock that turns away a second run, and a
 * movement written while a run is in progress.
 */
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "inventory/reconstruction.h"
#include "kardex_fixture.h"

using Mov = KardexTest::Mov;

// RandomHistory is a friend so it can call the protected movement helpers and ctx.
class ReconstructionTest : public KardexTest {
  friend class RandomHistory;

 protected:
  // Plu -> "Stock Principal Norte" in cents.
  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> out;
    for (const db::Row& r : db().query("SELECT Plu, ROUND(Stock * 100) AS s, ROUND(Principal * 100) AS p, "
                                       "ROUND(Norte * 100) AS n FROM productos")
                                .all())
      out[r.text("Plu")] = r.text("s") + " " + r.text("p") + " " + r.text("n");
    return out;
  }

  // The default where "1" hits every product. Stock 5 with Principal 5 and Norte 0 becomes "1800
  // -400 9900".
  void breakStock(const std::string& where = "1") {
    set("UPDATE productos SET Stock = Stock + 13, Principal = -4, Norte = Norte + 99 WHERE " + where);
  }

  inventory::Reconstruction rebuild(const std::string& codigo = "Todos", const std::string& grupo = "Todos",
                                    const common::SessionContext* as = nullptr) {
    return inventory::reconstruct(db(), inventory::reconstructionScope(as ? *as : ctx, {codigo, grupo}));
  }
};

// Sales and purchases through the documents' own rules, movement documents as their editors
// write them, some voided (and some sales restored), kits and a service among them.
class RandomHistory {
 public:
  // The seed fixes the sequence of choices, so a failing seed replays the same history.
  RandomHistory(ReconstructionTest& t, unsigned seed) : t_(t), rng_(seed) {}

  void run(int actions) {
    for (int i = 0; i < actions; ++i) step();
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string product(bool kits) {
    static const char* all[] = {"A", "B", "S", "K"};
    // Without kits the draw stops at index 2, so "K" is never chosen.
    return all[pick(kits ? 4 : 3)];
  }
  std::string warehouse() { return pick(2) ? "Principal" : "Norte"; }
  std::string date() {
    char buf[16];
    // Days stop at 28, so every month gives a valid date.
    std::snprintf(buf, sizeof buf, "2024-%02d-%02d", 1 + pick(12), 1 + pick(28));
    return buf;
  }
  std::string time() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", pick(24), pick(60), pick(60));
    return buf;
  }
  KardexTest::Linea line(bool kits) {
    std::string b = warehouse();
    // Quantity is 1 to 5, cost 0 to 9, and the destination is always the other warehouse.
    return {product(kits), double(1 + pick(5)), double(pick(10)), b, b == "Principal" ? "Norte" : "Principal"};
  }

  void movementDocument() {
    Mov m = std::array{Mov::EP, Mov::SP, Mov::AJ, Mov::TR}[pick(4)];
    std::vector<KardexTest::Linea> lines;
    for (int n = 1 + pick(3); n > 0; --n) {
      // Adjustment lines never draw K, and half of them are negated into exits.
      lines.push_back(line(m != Mov::AJ));
      if (m == Mov::AJ && pick(2)) lines.back().cantidad = -lines.back().cantidad;
    }
    int numero = t_.movement(m, date(), time(), lines);
    // About one movement document in four is voided right away.
    if (pick(4) == 0) t_.voidMovement(m, numero);
  }

  void commercialDocument() {
    const char* codigo = std::array{"FV", "FC", "RC", "RV"}[pick(4)];
    auto key = documents::create(t_.ctx, codigo);
    for (int n = 1 + pick(2); n > 0; --n) {
      auto l = line(true);
      documents::LineDraft d{.codigo = l.plu, .precio = 100, .precioConDescuento = 100, .iva = "19",
                             .cantidad = l.cantidad, .bodega = l.bodega};
      ASSERT_TRUE(documents::addLine(t_.ctx, key, d));
    }
    // Half the RV documents are converted to FV, and both keys are kept so changeState can later
    // void or restore either one.
    if (key.documento == "RV" && pick(2)) {
      auto fv = documents::convert(t_.ctx, key, "FV");
      ASSERT_TRUE(fv.outcome) << fv.outcome.message;
      sales_.push_back(fv.target);
    }
    sales_.push_back(key);
  }

  void changeState() {
    if (sales_.empty()) return;
    const auto& key = sales_[static_cast<std::size_t>(pick(static_cast<int>(sales_.size())))];
    // Two draws in three void the document; the third sets it back to Registrada, which restores a
    // voided sale.
    auto r = documents::changeState(t_.ctx, key, pick(3) ? "Anulada" : "Registrada", documents::Modo::Editando);
    ASSERT_TRUE(r) << r.message;
  }

  void step() {
    switch (pick(3)) {
      case 0: return movementDocument();
      case 1: return commercialDocument();
      default: return changeState();
    }
  }

  ReconstructionTest& t_;
  std::mt19937 rng_;
  std::vector<documents::DocumentKey> sales_;
};

class RandomReconstructionTest : public ReconstructionTest {
 protected:
  void SetUp() override {
    ReconstructionTest::SetUp();
    set("UPDATE empresas SET RestringirExistencias = 0");
    addProduct({.plu = "A"});
    addProduct({.plu = "B", .tipo = "Producto fabricado"});
    addProduct({.plu = "S", .tipo = "Servicio"});
    addProduct({.plu = "K"});
    // Each K is made of 2 A and 0.5 B.
    addComponent("K", "A", 2);
    addComponent("K", "B", 0.5);
  }
};

TEST_F(RandomReconstructionTest, LeavesStockExactlyAsTheMovementsMadeIt) {
  // The seeds run one after another on the same database, so each later history builds on the
  // earlier ones.
  for (unsigned seed : {11u, 12u, 13u, 14u}) {
    RandomHistory(*this, seed).run(30);
    auto made = snapshot();
    breakStock();
    ASSERT_EQ(rebuild(), inventory::Reconstruction::Done);
    EXPECT_EQ(snapshot(), made) << "seed " << seed;
  }
}

TEST_F(ReconstructionTest, TheGroupFilterLeavesOtherGroupsAloneAndServicesEndAtZero) {
  addProduct({.plu = "A"});
  addProduct({.plu = "C"});
  addProduct({.plu = "S", .tipo = "Servicio"});
  set("UPDATE productos SET Grupo = IF(Plu = 'C', 'Aseo', 'Granos')");
  movement(Mov::EP, "2024-03-01", "10:00:00", {{"A", 5}, {"C", 5}, {"S", 5}});
  movement(Mov::TR, "2024-03-02", "10:00:00", {{"A", 2}});
  breakStock();

  ASSERT_EQ(rebuild("Todos", "Granos"), inventory::Reconstruction::Done);
  auto after = snapshot();
  // A's entry of 5 in Principal, with 2 moved to Norte, gives 3 and 2.
  EXPECT_EQ(after["A"], "500 300 200");
  // The service ends at zero even though it has an entry of 5.
  EXPECT_EQ(after["S"], "0 0 0");
  EXPECT_EQ(after["C"], "1800 -400 9900");  // broken and left so
}

TEST_F(ReconstructionTest, SerialMarksComeFromRegisteredDocumentsOnly) {
  addProduct({.plu = "A"});
  for (const char* u : {"U1", "U2", "U3"}) addUnit(u, "A");
  movement(Mov::EP, "2024-03-01", "10:00:00", {{.plu = "A", .cantidad = 1, .codigo = "U1"}});
  voidMovement(Mov::EP, movement(Mov::EP, "2024-03-02", "10:00:00", {{.plu = "A", .cantidad = 1, .codigo = "U2"}}));
  movement(Mov::EP, "2024-03-03", "10:00:00", {{.plu = "A", .cantidad = 1, .codigo = "U3"}});
  movement(Mov::EP, "2024-03-04", "10:00:00", {{.plu = "A", .cantidad = 1, .codigo = "U3"}});
  movement(Mov::SP, "2024-03-05", "10:00:00", {{.plu = "A", .cantidad = 1, .codigo = "U1"}});
  set("UPDATE productos_codigos SET Entrada = 'XX-1', Salida = 'XX-2'");

  ASSERT_EQ(rebuild(), inventory::Reconstruction::Done);
  EXPECT_EQ(unitMark("U1", "Entrada"), "EP-1");
  EXPECT_EQ(unitMark("U1", "Salida"), "SP-1");
  // U3 has entries in EP-3 and EP-4 and keeps EP-3; U1's exit in SP-1 gives its Salida.
  EXPECT_EQ(unitMark("U2", "Entrada"), "");  // its entry was voided
  EXPECT_EQ(unitMark("U3", "Entrada"), "EP-3");
  EXPECT_EQ(unitMark("U3", "Salida"), "");
}

TEST_F(ReconstructionTest, ABoundUserRebuildsOnlyItsCompanysWarehouses) {
  addCompany("Otra Empresa SAS", id("900"));
  addWarehouse("Sur", "Otra Empresa SAS");
  addProduct({.plu = "A"});
  movement(Mov::EP, "2024-03-01", "10:00:00", {{"A", 5}});
  movement(Mov::EP, "2024-03-01", "10:00:00", {{"A", 7, 0, "Sur"}}, "Otra Empresa SAS");
  set("UPDATE productos SET Principal = 0, Sur = 0");
  addUser({.numero = id("8"), .correo = correo("8"), .empresa = "Comercial Andina"});
  auto& s = login(correo("8"), "Clave-1");

  ASSERT_EQ(rebuild("Todos", "Todos", &common::context(s.session())), inventory::Reconstruction::Done);
  EXPECT_EQ(product("A", "Principal"), 5);
  EXPECT_EQ(product("A", "Sur"), 0);
  EXPECT_EQ(product("A", "Stock"), 12);
}

TEST_F(ReconstructionTest, ASecondRunOfTheSameDatabaseIsTurnedAway) {
  addProduct({.plu = "A", .stock = 3});
  db::Connection other(company.settings());
  // Another connection takes the run's named lock without waiting, so the rebuild must return Busy
  // and leave the stock untouched.
  other.query("DO GET_LOCK(CONCAT('vq_reconstruccion_', MD5(DATABASE())), 0)").execute();
  EXPECT_EQ(rebuild(), inventory::Reconstruction::Busy);
  EXPECT_EQ(product("A", "Stock"), 3);
  other.query("DO RELEASE_LOCK(CONCAT('vq_reconstruccion_', MD5(DATABASE())))").execute();
  EXPECT_EQ(rebuild(), inventory::Reconstruction::Done);
  // With the lock released the run goes ahead, and A, which has no movements, rebuilds to 0.
  EXPECT_EQ(product("A", "Stock"), 0);
}

// A movement entered in another session while the run holds the product must not be lost:
// it waits, then adds its quantity to the rebuilt one.
TEST_F(ReconstructionTest, AMovementDuringTheRunWaitsAndKeepsItsQuantity) {
  addProduct({.plu = "A"});
  addUnit("U9", "A");
  movement(Mov::EP, "2024-03-01", "10:00:00", {{"A", 10}});
  breakStock();
  // Waits until the connection is running a statement that starts so; true once seen.
  auto reaching = [this](db::Connection& c, std::string statement) {
    // The id is read now, on the test thread, before the connection is handed to another thread.
    auto id = c.query("SELECT CONNECTION_ID() AS Id").one().integer("Id");
    return [this, id, statement] {
      for (int i = 0; i < 3000; ++i) {
        if (db().query("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE ID = :Id AND "
                       "LEFT(INFO, CHAR_LENGTH(:Sql)) = :Sql")
                .bind("Id", id)
                .bind("Sql", statement)
                .one()
                .integer("n") > 0)
          return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return false;
    };
  };
  // What a thread threw, or "".
  auto guarded = [](std::string& error, auto action) {
    return [&error, action] {
      try {
        action();
      } catch (const std::exception& e) {
        error = e.what();
      }
    };
  };

  // Holds the run at its last statement, after it has rebuilt the quantities.
  db::Connection holder(company.settings());
  db::Transaction hold(holder);
  // The row lock on unit U9 stops the run at its Entrada update, after it has rebuilt the
  // quantities.
  hold.query("SELECT Id FROM productos_codigos WHERE Codigo = 'U9' FOR UPDATE").all();

  db::Connection runC(company.settings()), moveC(company.settings());
  // The run cannot pass the unit the holder keeps; the movement cannot pass the product the
  // run has rebuilt.
  auto runWaits = reaching(runC, "UPDATE productos_codigos SET Entrada");
  auto moveWaits = reaching(moveC, "UPDATE productos p SET");
  auto scope = inventory::reconstructionScope(ctx, {"Todos", "Todos"});
  std::string runError, moveError;
  std::thread run(guarded(runError, [&] { inventory::reconstruct(runC, scope); }));
  // Confirming the run is blocked before starting the movement makes the movement arrive while the
  // run holds product A.
  EXPECT_TRUE(runWaits());
  std::thread move(guarded(moveError, [&] { movementOn(moveC, Mov::EP, "2024-03-02", "10:00:00", {{"A", 4}}); }));
  EXPECT_TRUE(moveWaits());
  // Releasing the unit lets the run commit, which then frees the movement.
  hold.rollback();
  run.join();
  move.join();

  EXPECT_EQ(runError, "");
  EXPECT_EQ(moveError, "");
  // 10 from the first entry plus the concurrent 4 gives 14.
  EXPECT_EQ(product("A", "Stock"), 14);
  EXPECT_EQ(product("A", "Principal"), 14);
}
