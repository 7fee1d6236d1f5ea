/*
 * Tests adding lines to movement documents and how each line changes a product's Principal, Norte
 * and Stock. Covered are composites moving their children, untracked types, quantity parsing,
 * refusals of codes and warehouses, the stock restriction, transfers, adjustments, serial units
 * and exits racing for stock. Through the MovementTest fixture, add sends EP, SP and AJ lines in
 * Principal and TR lines from Principal to Norte. Each test then reads back the lines, header
 * totals, unit marks and quantities, and checks refusals by both their MovementRefusal kind and
 * their exact message.
 */
#include "movement_fixture.h"
#include "support/at_once.h"

using inventory::MovementKey;
using inventory::MovementRefusal;

TEST_F(MovementTest, AnEntryOfACompositeMovesItsTrackedChildrenAndRecordsTheParent) {
  addProduct({.plu = "KIT", .costo = 5000});
  addProduct({.plu = "A"});
  addProduct({.plu = "B", .tipo = "Producto fabricado"});
  addProduct({.plu = "S", .tipo = "Servicio"});
  // KIT holds 2 of A, 0.5 of B (a manufactured product) and 1 of S (a service).
  addComponent("KIT", "A", 2);
  addComponent("KIT", "B", 0.5);
  addComponent("KIT", "S", 1);
  MovementKey ep = create("EP");
  // An entry of 3 kits adds 3 × 2 = 6 of A and 3 × 0.5 = 1.5 of B; the service S and the kit
  // itself stay at 0.
  added(ep, "KIT", "3");
  EXPECT_EQ(quantities("A"), (std::vector<double>{6, 0, 6}));
  EXPECT_EQ(quantities("B"), (std::vector<double>{1.5, 0, 1.5}));
  EXPECT_EQ(quantities("S"), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(quantities("KIT"), (std::vector<double>{0, 0, 0}));
  // The line records the parent KIT at its own cost of 5000, not its children.
  db::Row line = rows(ep).at(0);
  EXPECT_EQ(line.text("Plu"), "KIT");
  EXPECT_EQ(line.number("Costo"), 5000);
  // The header total is the subtotal plus Iva.
  EXPECT_EQ(header(ep).number("SubTotal") + header(ep).number("Iva"), header(ep).number("Total"));
  EXPECT_GT(header(ep).number("Total"), 0);

  MovementKey tr = create("TR");
  // A transfer of 1 kit moves 2 of A and 0.5 of B from Principal to Norte, while Stock stays the
  // same.
  added(tr, "KIT", "1");
  EXPECT_EQ(quantities("A"), (std::vector<double>{4, 2, 6}));
  EXPECT_EQ(quantities("B"), (std::vector<double>{1, 0.5, 1.5}));
}

TEST_F(MovementTest, AnUntrackedTypeIsRecordedAndTotalledButMovesNothing) {
  addProduct({.plu = "SRV", .tipo = "Servicio", .costo = 2000});
  MovementKey ep = create("EP");
  // A service line is stored and counted in the total, but its quantities stay at 0.
  added(ep, "SRV", "2");
  EXPECT_EQ(rows(ep).size(), 1u);
  EXPECT_GT(header(ep).number("Total"), 0);
  EXPECT_EQ(quantities("SRV"), (std::vector<double>{0, 0, 0}));
}

TEST_F(MovementTest, QuantitiesAreReadAsTheSalesEditorReadsThem) {
  addProduct({.plu = "P1", .stock = 10});
  struct Case {
    std::string codigo, cantidad;
    MovementRefusal refusal;
    std::string message;
  };
  const Case cases[] = {
      {"EP", "abc", MovementRefusal::Cantidad, "Digite una cantidad válida."},
      {"EP", "2e13", MovementRefusal::Cantidad, "Digite una cantidad válida."},  // above the limit
      {"EP", "0", MovementRefusal::Cantidad, "Digite una cantidad mayor que cero."},
      {"SP", "-1", MovementRefusal::Cantidad, "Digite una cantidad mayor que cero."},
      {"TR", "", MovementRefusal::Cantidad, "Digite la cantidad del producto"},
      {"AJ", " ", MovementRefusal::Cantidad, "Digite la cantidad del producto"},
      {"AJ", "-1", MovementRefusal::Cantidad, "Digite una cantidad mayor o igual que cero."},
      {"EP", "1.5", MovementRefusal::None, ""},  // a typed "." is the decimal comma
      {"AJ", "0", MovementRefusal::None, ""},    // a count of nothing is a count
  };
  for (const Case& c : cases) {
    // Each case uses a new document, so a line accepted in one case never affects the next.
    auto r = add(create(c.codigo), "P1", c.cantidad);
    EXPECT_EQ(r.refusal, c.refusal) << c.codigo << " " << c.cantidad;
    EXPECT_EQ(r.message, c.message) << c.codigo << " " << c.cantidad;
  }
  // Only the 1.5 entry and the AJ count of 0 were stored; no SP or TR line got through.
  EXPECT_EQ(count("SELECT COUNT(*) FROM entradas_detalle WHERE Cantidad = 1.5"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM salidas_detalle") + count("SELECT COUNT(*) FROM traslados_detalle"), 0);
  EXPECT_EQ(quantities("P1"), (std::vector<double>{0, 0, 0}));  // +1,5 in, then counted 0
}

TEST_F(MovementTest, CodesWarehousesAndCompositesAreRefusedWithTheirMessages) {
  addProduct({.plu = "P1", .stock = 10});
  addProduct({.plu = "KIT"});
  addComponent("KIT", "P1", 1);
  auto sp = create("SP");
  // An unknown code is refused as Producto before any warehouse is checked.
  auto r = add(sp, "NADA", "1");
  EXPECT_EQ(r.refusal, MovementRefusal::Producto);
  EXPECT_EQ(r.message, "No se encontró productos con este código");
  // A warehouse left at "Seleccione" is refused, and for TR the message says whether the origin or
  // the destination is missing.
  EXPECT_EQ(inventory::addMovementLine(ctx, sp, {.codigo = "P1", .cantidad = "1", .bodega = "Seleccione"}).message,
            "Seleccione la bodega a procesar");
  auto tr = create("TR");
  EXPECT_EQ(inventory::addMovementLine(ctx, tr, {.codigo = "P1", .cantidad = "1", .bodega = "Seleccione",
                                                 .bodegaDestino = "Norte"}).message,
            "Seleccione el origen del traslado");
  EXPECT_EQ(inventory::addMovementLine(ctx, tr, {.codigo = "P1", .cantidad = "1", .bodega = "Norte",
                                                 .bodegaDestino = "Seleccione"}).message,
            "Seleccione el destino del traslado");

  // A composite keeps no stock of its own, so it cannot be adjusted; for EP the same code is
  // accepted.
  auto check = inventory::lookupMovementCode(ctx, "KIT", "AJ");
  EXPECT_EQ(check.outcome.refusal, MovementRefusal::Compuesto);
  EXPECT_EQ(check.outcome.message,
            "Este es un producto compuesto por otros productos por lo que no procesa inventario propio y no se "
            "puede ajustar");
  EXPECT_EQ(add(create("AJ"), "KIT", "3").refusal, MovementRefusal::Compuesto);
  EXPECT_TRUE(inventory::lookupMovementCode(ctx, "KIT", "EP").outcome);
  // None of the refused lines moved P1.
  EXPECT_EQ(quantities("P1"), (std::vector<double>{10, 0, 10}));
}

TEST_F(MovementTest, TheRestrictionAllowsEqualAndRefusesAboveInTheWarehouseOrOrigin) {
  addProduct({.plu = "P1", .stock = 5});
  addProduct({.plu = "FAB", .tipo = "Producto fabricado"});
  restrictStock();
  struct Case {
    std::string codigo, message;
  };
  for (const Case& c : {Case{"SP", "No hay suficiente stock de este producto en la bodega actual"},
                        Case{"TR", "No hay suficiente stock de este producto en la bodega de origen"}}) {
    // 5.01 is just above the stock of 5: refused for SP in the current warehouse and for TR in the
    // origin.
    auto r = add(create(c.codigo), "P1", "5.01");
    EXPECT_EQ(r.refusal, MovementRefusal::Stock) << c.codigo;
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_EQ(quantities("P1"), (std::vector<double>{5, 0, 5}));
  // Moving 3 to Norte leaves 2 in Principal, so another 3 is refused, while an exit of exactly 2
  // is accepted and reaches 0.
  added(create("TR"), "P1", "3");
  EXPECT_EQ(add(create("TR"), "P1", "3").refusal, MovementRefusal::Stock);  // 2 left in Principal
  EXPECT_EQ(quantities("P1"), (std::vector<double>{2, 3, 5}));
  added(create("SP"), "P1", "2");
  EXPECT_EQ(quantities("P1"), (std::vector<double>{0, 3, 3}));

  added(create("SP"), "FAB", "4");  // only "Producto terminado" is checked
  // With no check on this type, FAB goes to −4.
  EXPECT_EQ(quantities("FAB"), (std::vector<double>{-4, 0, -4}));
}

TEST_F(MovementTest, ATransferMovesTheTwoWarehousesAndLeavesStock) {
  addProduct({.plu = "P1", .stock = 10});
  MovementKey tr = create("TR");
  added(tr, "P1", "4");
  EXPECT_EQ(quantities("P1"), (std::vector<double>{6, 4, 10}));
  db::Row line = rows(tr).at(0);
  EXPECT_EQ(line.text("BodegaOrigen"), "Principal");
  EXPECT_EQ(line.text("BodegaDestino"), "Norte");
  // A transfer from Norte to Norte is accepted but moves nothing.
  ASSERT_TRUE(inventory::addMovementLine(ctx, tr, {.codigo = "P1", .cantidad = "2", .bodega = "Norte",
                                                   .bodegaDestino = "Norte"}));
  EXPECT_EQ(quantities("P1"), (std::vector<double>{6, 4, 10}));
}

// CantidadSistema is read in the line's own transaction, not taken from the screen.
TEST_F(MovementTest, AnAdjustmentMovesTheDifferenceBetweenCountAndWarehouse) {
  addProduct({.plu = "P1", .stock = 10});
  MovementKey aj = create("AJ");
  // Counting 7 against a system quantity of 10 records an adjustment of 7 − 10 = −3 and leaves 7.
  added(aj, "P1", "7");
  db::Row line = rows(aj).at(0);
  EXPECT_EQ(line.number("CantidadSistema"), 10);
  EXPECT_EQ(line.number("CantidadFisica"), 7);
  EXPECT_EQ(line.number("CantidadAjustada"), -3);
  EXPECT_EQ(quantities("P1"), (std::vector<double>{7, 0, 7}));
  // A second count of 7 reads the system quantity as 7 and adjusts 0; a count of 7.3 then adjusts
  // 0.3.
  added(aj, "P1", "7");
  EXPECT_EQ(rows(aj).at(1).number("CantidadAjustada"), 0);
  EXPECT_EQ(quantities("P1"), (std::vector<double>{7, 0, 7}));
  added(aj, "P1", "7.3");
  EXPECT_EQ(rows(aj).at(2).number("CantidadAjustada"), 0.3);
}

// A negative count of an untracked type used to lower it and never give it back.
TEST_F(MovementTest, AnAdjustmentOfAnUntrackedTypeIsAppliedAndReversedAlike) {
  addProduct({.plu = "SRV", .tipo = "Servicio", .stock = 10});
  MovementKey aj = create("AJ");
  // For a service the −3 is recorded but the quantities stay at 10, and voiding leaves them at 10
  // too, so applying and reversing match.
  added(aj, "SRV", "7");
  EXPECT_EQ(rows(aj).at(0).number("CantidadAjustada"), -3);
  EXPECT_EQ(quantities("SRV"), (std::vector<double>{10, 0, 10}));
  ASSERT_TRUE(inventory::changeMovementState(ctx, aj, "Anulada", inventory::Modo::Editando));
  EXPECT_EQ(quantities("SRV"), (std::vector<double>{10, 0, 10}));
}

TEST_F(MovementTest, ASerialUnitMovesOneAndCannotBeTakenTwice) {
  addProduct({.plu = "CEL"});
  addUnit("IMEI-1", "CEL");
  MovementKey ep = create("EP");
  // A serial unit moves one whatever quantity is typed, so 5 becomes 1, and the unit is marked
  // with this entry.
  added(ep, "IMEI-1", "5");
  EXPECT_EQ(rows(ep).at(0).number("Cantidad"), 1);
  EXPECT_EQ(unitMark("IMEI-1", "Entrada"), inventory::movementMark(ep));
  // A second entry of the same unit is refused and names the document that already took it.
  auto again = add(create("EP"), "IMEI-1", "1");
  EXPECT_EQ(again.refusal, MovementRefusal::UnidadProcesada);
  EXPECT_EQ(again.message, "Este producto ya fué procesado con " + inventory::movementMark(ep));

  MovementKey sp = create("SP");
  added(sp, "IMEI-1", "1");
  EXPECT_EQ(unitMark("IMEI-1", "Salida"), inventory::movementMark(sp));
  EXPECT_EQ(quantities("CEL"), (std::vector<double>{0, 0, 0}));
  // Deleting the exit line clears the unit's exit mark.
  ASSERT_TRUE(inventory::deleteMovementLine(ctx, sp, rows(sp).at(0).integer("Id")));
  EXPECT_EQ(unitMark("IMEI-1", "Salida"), "");
  added(create("TR"), "IMEI-1", "1");  // transfers neither check nor mark
  EXPECT_EQ(unitMark("IMEI-1", "Salida"), "");
}

TEST_F(MovementTest, RestoringIsRefusedWhenAnotherDocumentTookTheUnitMeanwhile) {
  addProduct({.plu = "CEL"});
  addUnit("IMEI-1", "CEL");
  MovementKey first = create("EP");
  added(first, "IMEI-1", "1");
  // Voiding the first entry frees the unit, which the second entry then takes.
  ASSERT_TRUE(inventory::changeMovementState(ctx, first, "Anulada", inventory::Modo::Editando));
  MovementKey second = create("EP");
  added(second, "IMEI-1", "1");
  // Restoring the first entry would enter the unit twice, so it is refused: the first stays
  // Anulada, the stock stays 1, and the mark stays on the second.
  auto r = inventory::changeMovementState(ctx, first, "Registrada", inventory::Modo::Editando);
  EXPECT_EQ(r.refusal, MovementRefusal::UnidadProcesada);
  EXPECT_EQ(r.message, "Este producto ya fué procesado con " + inventory::movementMark(second));
  EXPECT_EQ(header(first).text("Estado"), "Anulada");
  EXPECT_EQ(quantities("CEL"), (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(unitMark("IMEI-1", "Entrada"), inventory::movementMark(second));
}

// Exits racing for the last units: the restriction lets exactly what is there leave.
TEST_F(MovementTest, ExitsAtOnceNeverTakeMoreThanTheWarehouseHolds) {
  constexpr int kClerks = 10;
  // A stock of 5 with the restriction on, and ten clerks each with their own SP document.
  addProduct({.plu = "P1", .stock = 5});
  set("UPDATE empresas SET RestringirExistencias = 1");
  std::vector<common::SessionContext> clerks;
  std::vector<MovementKey> keys;
  for (int i = 0; i < kClerks; ++i) {
    std::string n = "s" + std::to_string(i);
    addUser({.numero = id(n), .correo = correo(n)});
    clerks.push_back(common::context(login(correo(n), "Clave-1").session()));
    keys.push_back(inventory::createMovement(clerks.back(), "SP"));
  }
  // Every clerk adds one unit at the same time, and a successful add returns an empty message.
  auto results = vq::test::atOnce(kClerks, [&](int i) {
    return inventory::addMovementLine(clerks[i], keys[i], {.codigo = "P1", .cantidad = "1", .bodega = "Principal"})
        .message;
  });
  int refused = 0;
  for (const std::string& r : results) {
    if (r.empty()) continue;
    EXPECT_EQ(r, "No hay suficiente stock de este producto en la bodega actual");
    ++refused;
  }
  // Exactly 5 exits succeed and 10 − 5 are refused, so Principal ends at 0 with 5 exit lines.
  EXPECT_EQ(refused, kClerks - 5);
  EXPECT_EQ(quantities("P1"), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM salidas_detalle"), 5);
}
