/*
 * Tests the life of movement documents of the kinds EP, SP, AJ and TR: creating, leaving, reusing
 * and reopening numbers, storing header fields, listing concepts and warehouses, switching state
 * between Registrada and Anulada, and deleting lines. Every test goes through the MovementTest
 * fixture, whose create, add and header helpers call the inventory functions with the shared
 * session ctx. Stock effects are checked by comparing the Principal, Norte and Stock quantities
 * before and after. Two tests run many sessions at once through atOnce to check that numbering and
 * stock stay consistent under concurrency.
 */
#include <set>

#include "movement_fixture.h"
#include "support/at_once.h"

using inventory::Modo;
using inventory::MovementKey;
using inventory::MovementRefusal;

namespace {
// Each per-kind loop checks the same rule once for each of these kinds.
const std::vector<std::string> kKinds = {"EP", "SP", "AJ", "TR"};

}  // namespace

// Numbers left empty are filled again rather than skipped, and one with a line is not.
TEST_F(MovementTest, AnEmptyDocumentLeftIsReusedByTheNextOneOfItsKind) {
  addProduct({.plu = "P1", .stock = 100});
  for (const std::string& codigo : kKinds) {
    // The first document of each kind gets number 1 and starts Registrada, with concept
    // "Seleccione" and the session's user.
    MovementKey first = create(codigo);
    EXPECT_EQ(first.numero, 1) << codigo;
    db::Row h = header(first);
    EXPECT_EQ(h.text("Estado"), "Registrada") << codigo;
    EXPECT_EQ(h.text("Concepto"), "Seleccione") << codigo;
    EXPECT_EQ(h.text("Usuario"), ctx.usuario()) << codigo;
    // Leaving a new document that has no lines returns true and marks it Iniciada, which frees its
    // number for the next create of the kind.
    EXPECT_TRUE(inventory::leaveMovement(ctx, first, Modo::Creando)) << codigo;
    EXPECT_EQ(header(first).text("Estado"), "Iniciada") << codigo;

    MovementKey again = create(codigo);
    EXPECT_EQ(again.numero, 1) << codigo;
    EXPECT_EQ(header(again).text("Estado"), "Registrada") << codigo;
    // For AJ the quantity is a count, so 100 against a stock of 100 adjusts nothing; the other
    // kinds add a line of 1.
    added(again, "P1", codigo == "AJ" ? "100" : "1");
    // With a line, leaving returns false and the document keeps its number, so the next create
    // gets 2.
    EXPECT_FALSE(inventory::leaveMovement(ctx, again, Modo::Creando)) << codigo;
    EXPECT_EQ(create(codigo).numero, 2) << codigo;
    // Filtering by the kind's module keeps the four kinds' audits apart, since each of them used
    // number 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion LIKE 'CREA %' AND RegistroAfectado = "
                    "'Comercial Andina-Principal-1' AND Moduloafectado = '" +
                    std::string(inventory::movementKind(codigo).modulo) + "'"),
              3)
        << codigo;  // created, left, reused
  }
}

TEST_F(MovementTest, AReusedNumberKeepsItsLinesAndEditingAnAbandonedOneRegistersIt) {
  addProduct({.plu = "P1"});
  MovementKey ep = create("EP");
  added(ep, "P1", "2");
  set("UPDATE entradas_maestro SET Estado = 'Iniciada', Concepto = 'Entrada general'");
  MovementKey reused = create("EP");
  // The reused document is the same key: its line is kept and only the concept is reset to
  // "Seleccione".
  EXPECT_EQ(reused, ep);
  EXPECT_EQ(rows(reused).size(), 1u);
  EXPECT_EQ(header(reused).text("Concepto"), "Seleccione");

  set("UPDATE entradas_maestro SET Estado = 'Iniciada'");
  // Reopening an Iniciada document sets it back to Registrada and writes exactly one edit audit.
  inventory::reopenMovement(ctx, ep);
  EXPECT_EQ(header(ep).text("Estado"), "Registrada");
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'EDITA ENTRADA DE PRODUCTOS'"), 1);

  // A number with a line is no longer free for the next document.
  set("UPDATE entradas_maestro SET Estado = 'Iniciada'");
  // Adding a line to an Iniciada document also moves it back to Registrada.
  added(ep, "P1", "1");
  EXPECT_EQ(header(ep).text("Estado"), "Registrada");
}

TEST_F(MovementTest, TheHeaderStoresOnlyAConceptOfItsKindAValidDateAndShortObservations) {
  MovementKey sp = create("SP");
  // Storing in Editando mode writes one edit audit under the exit module.
  auto r = inventory::storeMovementHeader(ctx, sp, {.concepto = "Averías", .fecha = "2026-02-28",
                                                    .observaciones = "Rotura en bodega"},
                                          Modo::Editando);
  ASSERT_TRUE(r) << r.message;
  db::Row h = header(sp);
  EXPECT_EQ(h.text("Concepto"), "Averías");
  EXPECT_EQ(h.text("Fecha"), "2026-02-28");
  EXPECT_EQ(h.text("Observaciones"), "Rotura en bodega");
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'EDITA SALIDA DE PRODUCTOS' AND "
                  "Moduloafectado = 'SALIDA DE PRODUCTOS'"),
            1);

  // Each change is refused as Datos: a concept of the entry kind, a day that does not exist, a
  // date not in ISO form, and observations of 256 characters.
  const inventory::MovementHeaderChange refused[] = {
      {.concepto = "Inventario inicial"},  // an entry's concept
      {.fecha = "2026-02-30"},
      {.fecha = "28/02/2026"},
      {.observaciones = std::string(256, 'x')},
  };
  for (const auto& change : refused)
    EXPECT_EQ(inventory::storeMovementHeader(ctx, sp, change, Modo::Editando).refusal, MovementRefusal::Datos);
  // The refused changes leave the previously stored date in place.
  EXPECT_EQ(header(sp).text("Fecha"), "2026-02-28");
  // 255 characters is the longest accepted observation.
  EXPECT_TRUE(inventory::storeMovementHeader(ctx, sp, {.observaciones = std::string(255, 'x')}, Modo::Editando));
  set("UPDATE conceptos SET Mostrar = 0 WHERE Nombre = 'Averías'");
  // A concept hidden from lists with Mostrar = 0 is still accepted when stored.
  EXPECT_TRUE(inventory::storeMovementHeader(ctx, sp, {.concepto = "Averías"}, Modo::Editando));
}

TEST_F(MovementTest, ConceptsAndWarehousesAreThoseOfTheKindAndTheCompany) {
  addWarehouse("Ajena", "Otra Empresa SAS");
  // Only SP's concepts are listed, in this order.
  EXPECT_THAT(inventory::movementConcepts(ctx, "SP"),
              testing::ElementsAre("Salida general", "Consumo interno", "Averías"));
  // The warehouse of the other company is left out; Principal comes from the base fixture and
  // Norte from the MovementTest setup.
  EXPECT_THAT(inventory::movementWarehouses(ctx), testing::ElementsAre("Principal", "Norte"));
}

// Sessions leaving empty entries and making new ones at the same moment never share a number.
TEST_F(MovementTest, ClerksCreatingAtOnceShareNoNumber) {
  constexpr int kClerks = 12;
  std::vector<common::SessionContext> clerks;
  for (int i = 0; i < kClerks; ++i) {
    std::string n = "m" + std::to_string(i);
    addUser({.numero = id(n), .correo = correo(n)});
    // Each clerk gets its own user and login, so the sessions act as separate users.
    clerks.push_back(common::context(login(correo(n), "Clave-1").session()));
  }
  std::vector<MovementKey> kept(kClerks);
  auto failures = vq::test::atOnce(kClerks, [&](int i) {
    // Leaving frees a number that any clerk's next create may take, so freed and reused numbers
    // race here; no two clerks may end with the same one.
    inventory::leaveMovement(clerks[i], inventory::createMovement(clerks[i], "EP"), Modo::Creando);
    kept[i] = inventory::createMovement(clerks[i], "EP");
    return std::string();
  });
  for (int i = 0; i < kClerks; ++i) EXPECT_EQ(failures[i], "") << "clerk " << i;
  std::set<long long> numbers;
  for (const MovementKey& key : kept) numbers.insert(key.numero);
  // Twelve distinct numbers, and exactly the twelve kept documents are Registrada.
  EXPECT_EQ(numbers.size(), std::size_t{kClerks});
  EXPECT_EQ(count("SELECT COUNT(*) FROM entradas_maestro WHERE Estado = 'Registrada'"), kClerks);
}

// A void is stored with its stock effect, so voiding again reverses nothing more, and a
// restore applies every line once.
TEST_F(MovementTest, VoidRestoreAndVoidAgainMoveEachKindOnce) {
  for (const std::string& codigo : kKinds) {
    SCOPED_TRACE(codigo);
    const std::string plu = "V" + codigo;
    addProduct({.plu = plu, .stock = 10});
    const std::vector<double> before = quantities(plu);
    MovementKey key = create(codigo);
    // AJ counts 7 against a stock of 10, moving it by −3; the other kinds move 4.
    added(key, plu, codigo == "AJ" ? "7" : "4");
    const std::vector<double> after = quantities(plu);
    EXPECT_NE(after, before);

    ASSERT_TRUE(inventory::changeMovementState(ctx, key, "Anulada", Modo::Editando));
    EXPECT_FALSE(inventory::leaveMovement(ctx, key, Modo::Editando));  // leaving without a save
    EXPECT_EQ(header(key).text("Estado"), "Anulada");
    // Voiding reversed the line, so the quantities are back to what they were before it was added.
    EXPECT_EQ(quantities(plu), before);
    // A second void is accepted but reverses nothing more.
    ASSERT_TRUE(inventory::changeMovementState(ctx, key, "Anulada", Modo::Editando));
    EXPECT_EQ(quantities(plu), before);
    // Restoring applies the line once, giving back the state after it was added.
    ASSERT_TRUE(inventory::changeMovementState(ctx, key, "Registrada", Modo::Editando));
    EXPECT_EQ(header(key).text("Estado"), "Registrada");
    EXPECT_EQ(quantities(plu), after);
  }
  // Iniciada is refused as a target state.
  EXPECT_EQ(inventory::changeMovementState(ctx, create("EP"), "Iniciada", Modo::Editando).refusal,
            MovementRefusal::Datos);
}

// Deleting the lines of a voided document would reverse them a second time.
TEST_F(MovementTest, AVoidedDocumentRefusesLineEntryAndDeletion) {
  addProduct({.plu = "P1", .stock = 10});
  for (const std::string& codigo : kKinds) {
    SCOPED_TRACE(codigo);
    MovementKey key = create(codigo);
    added(key, "P1", codigo == "AJ" ? "10" : "1");
    ASSERT_TRUE(inventory::changeMovementState(ctx, key, "Anulada", Modo::Editando));
    const std::vector<double> voided = quantities("P1");
    auto add = this->add(key, "P1", "1");
    // Adding a line to a voided document is refused with Anulada and tells the user to restore it
    // first.
    EXPECT_EQ(add.refusal, MovementRefusal::Anulada);
    EXPECT_EQ(add.message, "El documento está anulado. Restáurelo para modificar sus productos.");
    // Deleting its line is refused too, so the line stays and the quantities stay as the void left
    // them.
    EXPECT_EQ(inventory::deleteMovementLine(ctx, key, rows(key).at(0).integer("Id")).refusal,
              MovementRefusal::Anulada);
    EXPECT_EQ(rows(key).size(), 1u);
    EXPECT_EQ(quantities("P1"), voided);
    // Restoring reapplies the line, and the next kind starts from that state.
    ASSERT_TRUE(inventory::changeMovementState(ctx, key, "Registrada", Modo::Editando));
  }
}

TEST_F(MovementTest, DeletingALineReversesItAuditsItAndRecomputesTheTotals) {
  addProduct({.plu = "P1", .stock = 10, .costo = 1000});
  for (const std::string& codigo : kKinds) {
    SCOPED_TRACE(codigo);
    const std::vector<double> before = quantities("P1");
    MovementKey key = create(codigo);
    // AJ counts 12 against the current Principal; the other kinds add 2, so each line gives a
    // nonzero total at cost 1000.
    added(key, "P1", codigo == "AJ" ? "12" : "2");
    EXPECT_NE(header(key).number("Total"), 0);
    // Deleting the only line reverses it, and the recomputed Total drops to 0.
    ASSERT_TRUE(inventory::deleteMovementLine(ctx, key, rows(key).at(0).integer("Id")));
    EXPECT_TRUE(rows(key).empty());
    EXPECT_EQ(header(key).number("Total"), 0);
    EXPECT_EQ(quantities("P1"), before);
    const auto& kind = inventory::movementKind(codigo);
    // The audit uses the kind's own delete action and module, with the record written as
    // "P1-Producto P1".
    EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = '" + std::string(kind.auditElimina) +
                    "' AND Moduloafectado = '" + std::string(kind.modulo) + "' AND RegistroAfectado = "
                    "'P1-Producto P1'"),
              1);
    // A line id that does not exist is refused as Datos.
    EXPECT_EQ(inventory::deleteMovementLine(ctx, key, 999999).refusal, MovementRefusal::Datos);
  }
  // Deleting TR's line left no transfer detail rows behind.
  EXPECT_EQ(count("SELECT COUNT(*) FROM traslados_detalle"), 0);
}
