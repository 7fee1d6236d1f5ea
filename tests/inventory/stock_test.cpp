/*
 * Checks inventory::move, isStockTracked, Warehouse::of, restrictionAllows, markUnit and clearUnit
 * against the fixture's database, reading results back through column and unitMark. Composite
 * products explode one level into their tracked children, and only some product types move stock
 * at all. A warehouse name is accepted only when it is a warehouse of the company with its own
 * column. The restriction compares a finished product against one warehouse's quantity. Serial
 * codes record which document holds a unit, and that holder must be reported even to a second
 * connection that read the unit earlier.
 */
#include <gtest/gtest.h>

#include "stock_fixture.h"

using inventory::Direction;

// Buying 3 kits adds 3 x 2 = 6 of A and 3 x 0.5 = 1.5 of B, both to Stock and to Principal. The
// service child S and the kit itself keep their starting quantities. The 99999 cost given with the
// kit changes no Costo at all.
TEST_F(StockTest, CompositeMovesItsTrackedChildrenAndNeverItself) {
  addProduct("KIT", "Producto terminado", 10, 4000);
  addProduct("A", "Producto terminado", 0, 1000);
  addProduct("B", "Componente venta", 0, 500);
  addProduct("S", "Servicio", 0, 200);
  addComponent("KIT", "A", 2);
  addComponent("KIT", "B", 0.5);
  addComponent("KIT", "S", 1);

  // A purchase of a kit: its price is no component's cost.
  move("KIT", 3, Direction::In, 99999);
  EXPECT_DOUBLE_EQ(column("A", "Stock"), 6);
  EXPECT_DOUBLE_EQ(column("A", "Principal"), 6);
  EXPECT_DOUBLE_EQ(column("B", "Stock"), 1.5);
  EXPECT_DOUBLE_EQ(column("B", "Principal"), 1.5);
  for (auto [plu, before] : {std::pair{"S", 0.0}, {"KIT", 10.0}}) {
    EXPECT_DOUBLE_EQ(column(plu, "Stock"), before) << plu;
    EXPECT_DOUBLE_EQ(column(plu, "Principal"), before) << plu;
  }
  for (auto [plu, costo] : {std::pair{"KIT", 4000.0}, {"A", 1000.0}, {"B", 500.0}, {"S", 200.0}})
    EXPECT_DOUBLE_EQ(column(plu, "Costo"), costo) << plu;
  // The movement went to Principal only, so A's other warehouse column stays at 0.
  EXPECT_DOUBLE_EQ(column("A", "Norte"), 0);

  // The reverse movement (a deleted line, a void) puts everything back.
  move("KIT", 3, Direction::Out);
  for (const char* plu : {"A", "B"}) {
    EXPECT_DOUBLE_EQ(column(plu, "Stock"), 0) << plu;
    EXPECT_DOUBLE_EQ(column(plu, "Principal"), 0) << plu;
  }
}

// SUB has components of its own, but inside KIT it moves as a plain product. X appears twice in
// KIT, and each row counts: 2 x (2 + 1) = -6 rather than the 2 x (3 + 10) a deeper explosion would
// give.
TEST_F(StockTest, CompositeExplodesOneLevelAndCountsARepeatedChildEachTime) {
  addProduct("KIT", "Producto terminado");
  addProduct("SUB", "Producto fabricado");
  addProduct("X", "Producto terminado");
  addComponent("KIT", "SUB", 1);
  addComponent("KIT", "X", 2);
  addComponent("KIT", "X", 1);
  addComponent("SUB", "X", 10);

  move("KIT", 2, Direction::Out, std::nullopt, "Norte");
  EXPECT_DOUBLE_EQ(column("SUB", "Norte"), -2);  // moved as an ordinary product
  EXPECT_DOUBLE_EQ(column("X", "Norte"), -6);    // 2 x (2 + 1), nothing through SUB
  EXPECT_DOUBLE_EQ(column("X", "Stock"), -6);
  // A Norte movement changes the Stock total and the Norte column but leaves Principal alone.
  EXPECT_DOUBLE_EQ(column("X", "Principal"), 0);
}

TEST_F(StockTest, SimpleProductMovesOnlyWhenItsTypeIsTracked) {
  struct Case {
    const char* tipo;
    bool moves;
  };
  int n = 0;
  // The type must match exactly: an empty type, or a lower-case spelling with a trailing space,
  // does not move stock.
  for (Case k : {Case{"Producto terminado", true}, {"Producto fabricado", true}, {"Componente venta", true},
                 {"Ingrediente venta", true}, {"Producto de alquiler", true}, {"Servicio", false},
                 {"", false}, {"producto terminado ", false}}) {
    SCOPED_TRACE(k.tipo);
    // Products persist across the loop, so each case gets its own plu, P1 to P8.
    std::string plu = "P" + std::to_string(++n);
    addProduct(plu, k.tipo, 5, 100);
    // A tracked type goes from 5 to 5 + 2.5 = 7.5 and takes 120 as its Costo. An untracked type
    // keeps 5 and 100.
    move(plu, 2.5, Direction::In, 120);
    EXPECT_DOUBLE_EQ(column(plu, "Stock"), k.moves ? 7.5 : 5);
    EXPECT_DOUBLE_EQ(column(plu, "Principal"), k.moves ? 7.5 : 5);
    EXPECT_DOUBLE_EQ(column(plu, "Costo"), k.moves ? 120 : 100);
    move(plu, 2.5, Direction::Out);  // a sale leaves the cost alone
    // Both kinds end at 5 again: the tracked one by 7.5 - 2.5, the untracked one because it never
    // moved.
    EXPECT_DOUBLE_EQ(column(plu, "Stock"), 5);
    EXPECT_DOUBLE_EQ(column(plu, "Costo"), k.moves ? 120 : 100);
    // The public predicate must agree with what move did for every case.
    EXPECT_EQ(inventory::isStockTracked(k.tipo), k.moves);
  }
}

TEST_F(StockTest, WarehouseMustBeOneOfTheCompanysOwn) {
  addWarehouse("Ajena", "Otra Empresa SAS");
  // This row is inserted directly, without addWarehouse's ALTER TABLE, so it has no column in
  // productos.
  c.query("INSERT INTO bodegas (Nombre, Empresa) VALUES ('Mala Bodega', :E)").bind("E", kEmpresa).execute();
  db::Transaction tx(c);
  auto own = inventory::Warehouse::of(tx, kEmpresa, "Norte");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->column().quoted(), "`Norte`");
  // The refused names are another company's warehouse, productos' own columns, a name with no row,
  // an empty name, a row without a column, and a name holding backquotes and a comma.
  for (const char* refused : {"Ajena", "Stock", "Costo", "PrecioPublico", "Nadie", "", "Mala Bodega",
                              "Norte`, Costo = `Costo"})
    EXPECT_FALSE(inventory::Warehouse::of(tx, kEmpresa, refused)) << refused;
}

// Only a Producto terminado with restringir on is limited, and the limit is its Principal quantity
// of 5. So 5 passes, 5.01 fails, 6 passes with the flag off, and a floating-point sum of about 5
// still passes. Other types, a kit and an unknown plu are never refused.
TEST_F(StockTest, RestrictionRefusesOnlyAFinishedProductLeavingMoreThanItsWarehouseHolds) {
  addProduct("PT", "Producto terminado", 5);
  addProduct("PF", "Producto fabricado", 0);
  addProduct("CV", "Componente venta", 0);
  addProduct("KIT", "Producto terminado", 0);
  addProduct("A", "Producto terminado", 0);
  addComponent("KIT", "A", 1);
  c.runScript("UPDATE productos SET Stock = 100 WHERE Plu = 'PT'");  // only the warehouse counts
  struct Case {
    const char* plu;
    double cantidad;
    bool restringir;
    bool allowed;
  };
  for (Case k : {Case{"PT", 5, true, true}, {"PT", 5.01, true, false}, {"PT", 6, false, true},
                 {"PT", 0.1 + 0.2 + 4.7, true, true}, {"PF", 3, true, true}, {"CV", 1, true, true},
                 {"KIT", 1, true, true}, {"UNKNOWN", 1, true, true}}) {
    db::Transaction tx(c);
    EXPECT_EQ(inventory::restrictionAllows(tx, k.restringir, k.plu, warehouse(tx), k.cantidad), k.allowed)
        << k.plu << " " << k.cantidad << " restringir=" << k.restringir;
  }
  // A finished product checked in another warehouse sees that warehouse's quantity.
  db::Transaction tx(c);
  // addProduct gives PT nothing in Norte, so even 1 unit is refused there.
  EXPECT_FALSE(inventory::restrictionAllows(tx, true, "PT", warehouse(tx, "Norte"), 1));
}

TEST_F(StockTest, ManufacturedProductGoesNegativeUnderTheRestriction) {
  addProduct("PF", "Producto fabricado", 0);
  db::Transaction tx(c);
  auto w = warehouse(tx);
  ASSERT_TRUE(inventory::restrictionAllows(tx, true, "PF", w, 4));
  // The move runs in the same transaction as the check, and a manufactured product may go to -4 in
  // both columns.
  inventory::move(tx, {"PF", w, 4, Direction::Out});
  tx.commit();
  EXPECT_DOUBLE_EQ(column("PF", "Principal"), -4);
  EXPECT_DOUBLE_EQ(column("PF", "Stock"), -4);
}

TEST_F(StockTest, SerialUnitIsMarkedOnceAndTheSecondDocumentLearnsTheHolder) {
  addProduct("TEL", "Producto terminado");
  addUnit("SN-1", "TEL");
  addUnit("EAN-TEL", "TEL", 0);
  using inventory::MarkColumn;

  db::Transaction tx(c);
  // A first mark returns nullopt. Any later mark on the same column returns the current holder and
  // leaves it unchanged, even when the same document is given again.
  EXPECT_EQ(inventory::markUnit(tx, "SN-1", MarkColumn::Entrada, "EP-12"), std::nullopt);
  EXPECT_EQ(inventory::markUnit(tx, "SN-1", MarkColumn::Entrada, "FC-3"), "EP-12");
  EXPECT_EQ(inventory::markUnit(tx, "SN-1", MarkColumn::Entrada, "EP-12"), "EP-12");  // same unit typed twice
  // Salida is a separate column from Entrada, so the unit is still free for a sale.
  EXPECT_EQ(inventory::markUnit(tx, "SN-1", MarkColumn::Salida, "FV-7"), std::nullopt);
  // Plain extra codes and unknown codes carry no mark.
  EXPECT_EQ(inventory::markUnit(tx, "EAN-TEL", MarkColumn::Entrada, "EP-12"), std::nullopt);
  EXPECT_EQ(inventory::markUnit(tx, "NADA", MarkColumn::Entrada, "EP-12"), std::nullopt);
  tx.commit();
  EXPECT_EQ(unitMark("SN-1", "Entrada"), "EP-12");
  EXPECT_EQ(unitMark("SN-1", "Salida"), "FV-7");
  // The plain code's mark reads back as an empty string.
  EXPECT_EQ(unitMark("EAN-TEL", "Entrada"), "");
}

TEST_F(StockTest, ClearingEmptiesOnlyThisDocumentsMark) {
  addProduct("TEL", "Producto terminado");
  addUnit("SN-1", "TEL");
  addUnit("SN-2", "TEL");
  addUnit("EAN-TEL", "TEL", 0);
  c.runScript("UPDATE productos_codigos SET Entrada = 'EP-12', Salida = 'FV-7'");
  using inventory::MarkColumn;

  db::Transaction tx(c);
  // Only this call matches: the column holds FV-7 and SN-1 is a serial unit. The other three calls
  // name a different holder, the wrong column, or a code with Unico 0, and change nothing.
  inventory::clearUnit(tx, "SN-1", MarkColumn::Salida, "FV-7");
  inventory::clearUnit(tx, "SN-2", MarkColumn::Salida, "FV-8");     // another document holds it
  inventory::clearUnit(tx, "SN-2", MarkColumn::Entrada, "FV-7");    // the other column
  inventory::clearUnit(tx, "EAN-TEL", MarkColumn::Salida, "FV-7");  // no serial unit
  tx.commit();
  EXPECT_EQ(unitMark("SN-1", "Salida"), "");
  EXPECT_EQ(unitMark("SN-1", "Entrada"), "EP-12");
  EXPECT_EQ(unitMark("SN-2", "Salida"), "FV-7");
  EXPECT_EQ(unitMark("SN-2", "Entrada"), "EP-12");
  EXPECT_EQ(unitMark("EAN-TEL", "Salida"), "FV-7");

  // A unit freed by the void and sold again meanwhile refuses the restore.
  db::Transaction again(c);
  EXPECT_EQ(inventory::markUnit(again, "SN-1", MarkColumn::Salida, "FV-9"), std::nullopt);
  // The first call takes the freed unit for FV-9, so restoring FV-7 afterwards reports FV-9
  // instead of overwriting it.
  EXPECT_EQ(inventory::markUnit(again, "SN-1", MarkColumn::Salida, "FV-7"), "FV-9");
}

// A second clerk who read the unit before the first one's sale committed must still be told
// who holds it, not find it free.
TEST_F(StockTest, SerialUnitTakenByAnotherSessionMeanwhileIsRefused) {
  addProduct("TEL", "Producto terminado");
  addUnit("SN-1", "TEL");
  using inventory::MarkColumn;
  // A second connection built from the same settings acts as another clerk's session.
  db::Connection other(company.settings());

  db::Transaction late(other);
  ASSERT_EQ(late.query("SELECT Salida FROM productos_codigos WHERE Codigo = 'SN-1'").one().text("Salida"), "");
  {
    db::Transaction first(c);
    ASSERT_EQ(inventory::markUnit(first, "SN-1", MarkColumn::Salida, "FV-1"), std::nullopt);
    first.commit();
  }
  // Although late read the unit as free, markUnit on late must report FV-1. The read at the end
  // confirms that FV-2 was not written.
  EXPECT_EQ(inventory::markUnit(late, "SN-1", MarkColumn::Salida, "FV-2"), "FV-1");
  late.commit();
  EXPECT_EQ(unitMark("SN-1", "Salida"), "FV-1");
}
