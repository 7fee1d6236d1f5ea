/*
 * Tests how documents::addLine and deleteLine store lines and move stock for each document type.
 * It covers totals and the cost split, sales price scales, kits that move their components and
 * serial units that move once. It also covers the stock restriction, the warehouse check, and
 * refusals for void documents, unknown codes and another document's lines. Each test reads back
 * the lines, the head's total and the product's stock through the fixture.
 */
#include "rules_fixture.h"

using documents::DocumentKey;
using documents::Refusal;

namespace {
// Inserts a price-scale row for a product directly into escalas: a quantity range from minimo to
// maximo with its public price.
void addScale(db::Connection& c, const std::string& plu, double minimo, double maximo, double precio) {
  c.query("INSERT INTO escalas (Plu, Minimo, Maximo, PrecioPublico) VALUES (:P, :Mi, :Ma, :Pr)")
      .bind("P", plu)
      .bind("Mi", minimo)
      .bind("Ma", maximo)
      .bind("Pr", precio)
      .execute();
}
}  // namespace

TEST_F(DocumentRulesTest, ALineIsStoredTotalledAndMovesStockByType) {
  addProduct({.plu = "P1", .stock = 10, .costo = 1190});
  struct Case {
    const char* tipo;
    double stockAfter;
  } cases[] = {{"CT", 10}, {"PD", 10}, {"OC", 10}, {"RV", 8}, {"FV", 6}, {"RC", 8}, {"FC", 10}};
  for (const Case& c : cases) {
    DocumentKey key = documents::create(ctx, c.tipo);
    documents::LineDraft d = draft("P1", 2);
    d.nombre = "Nombre cambiado";
    d.observaciones = "nota";
    d.precio = d.precioConDescuento = 1190;  // purchases make it the cost: it stays 1190
    ASSERT_TRUE(documents::addLine(ctx, key, d)) << c.tipo;
    EXPECT_EQ(product("P1"), c.stockAfter) << c.tipo;
    EXPECT_EQ(product("P1", "Stock"), c.stockAfter) << c.tipo;
    auto rows = lines(key);
    ASSERT_EQ(rows.size(), 1u) << c.tipo;
    EXPECT_EQ(rows[0].text("Nombre"), "Nombre cambiado");
    EXPECT_EQ(rows[0].text("Observaciones"), "nota");
    EXPECT_EQ(rows[0].text("Bodega"), "Principal");
    // The cost of 1190 splits into 1000 taxed and 190 of tax, a 19% rate on 1000.
    EXPECT_EQ(rows[0].number("CostoGravado"), 1000);
    EXPECT_EQ(rows[0].number("CostoIva"), 190);
    // For every type, the total is 2 × 1190 = 2380.
    EXPECT_EQ(head(key).number("Total"), 2380) << c.tipo;
  }
  // The edited name went into the lines only.
  EXPECT_EQ(db().query("SELECT Nombre FROM productos WHERE Plu = 'P1'").one().text("Nombre"), "Producto P1");
}

TEST_F(DocumentRulesTest, SalesLinesTakeThePriceOfTheScaleThatHoldsTheQuantity) {
  addProduct({.plu = "P1", .stock = 100});
  addScale(db(), "P1", 10, 20, 90);
  addScale(db(), "P1", 15, 30, 80);  // overlapping: the first by Id wins
  // The scales are 10 to 20 at 90 and 15 to 30 at 80. Quantities 12, 10 and 20 take 90, so both
  // ends count, and 20 also lies in the second scale but the first one wins. 25 lies only in the
  // second scale and takes 80. 9.99 falls outside both, so it keeps the price of 100 and the
  // discount of 5. OC ignores scales altogether.
  struct Case {
    const char* tipo;
    double cantidad, precio, descuento;
  } cases[] = {{"CT", 12, 90, 0}, {"FV", 10, 90, 0}, {"RV", 20, 90, 0}, {"PD", 25, 80, 0},
               {"FV", 9.99, 100, 5}, {"OC", 12, 100, 5}};
  for (const Case& c : cases) {
    DocumentKey key = documents::create(ctx, c.tipo);
    documents::LineDraft d = draft("P1", c.cantidad);
    // Every draft asks for a discount of 5, which becomes 0 wherever a scale price applies.
    d.descuento = 5;
    ASSERT_TRUE(documents::addLine(ctx, key, d));
    db::Row line = lines(key).at(0);
    EXPECT_EQ(line.number("Precio"), c.precio) << c.tipo << " " << c.cantidad;
    EXPECT_EQ(line.number("Descuento"), c.descuento) << c.tipo << " " << c.cantidad;
  }
}

TEST_F(DocumentRulesTest, AKitMovesItsTrackedComponentsAndNotItself) {
  addProduct({.plu = "KIT", .stock = 5});
  addProduct({.plu = "A", .stock = 10});
  addProduct({.plu = "B", .stock = 10});
  addProduct({.plu = "S", .tipo = "Servicio", .stock = 10});
  addComponent("KIT", "A", 2);
  addComponent("KIT", "B", 0.5);
  addComponent("KIT", "S", 1);
  DocumentKey fv = documents::create(ctx, "FV");
  // Selling 3 kits moves 3 × 2 = 6 units of A (10 to 4) and 3 × 0.5 = 1.5 units of B (10 to 8.5).
  // The service S and the kit itself keep their stock, and only the kit gets a line.
  add(fv, "KIT", 3);
  EXPECT_EQ(product("A"), 4);
  EXPECT_EQ(product("B"), 8.5);
  EXPECT_EQ(product("S"), 10);
  EXPECT_EQ(product("KIT"), 5);
  ASSERT_EQ(lines(fv).size(), 1u);
  EXPECT_EQ(lines(fv)[0].text("Plu"), "KIT");
}

// A purchased kit's price became every component's cost.
TEST_F(DocumentRulesTest, PurchasesSetTheCostOfSimpleProductsOnly) {
  addProduct({.plu = "P1", .costo = 1000});
  addProduct({.plu = "KIT", .costo = 3000});
  addProduct({.plu = "A", .costo = 700});
  addComponent("KIT", "A", 2);
  // Each purchase brings in one kit, so A gets 2 units twice and reaches 4. Only P1's cost follows
  // its line's price of 1500, while A keeps its cost of 700.
  for (const char* tipo : {"RC", "FC"}) {
    DocumentKey key = documents::create(ctx, tipo);
    documents::LineDraft simple = draft("P1", 1), kit = draft("KIT", 1);
    simple.precioConDescuento = 1500;
    kit.precioConDescuento = 9000;
    ASSERT_TRUE(documents::addLine(ctx, key, simple));
    ASSERT_TRUE(documents::addLine(ctx, key, kit));
  }
  EXPECT_EQ(product("P1", "Costo"), 1500);
  EXPECT_EQ(product("A", "Costo"), 700);
  EXPECT_EQ(product("A"), 4);
}

TEST_F(DocumentRulesTest, ASerialUnitMovesOnceWithQuantityOne) {
  addProduct({.plu = "CEL", .stock = 0});
  addUnit("SN-1", "CEL");
  DocumentKey fc = documents::create(ctx, "FC");
  // A serial unit is a single item, so the asked quantity of 3 is stored as 1, and the unit's
  // Entrada mark names FC-1.
  add(fc, "SN-1", 3);
  EXPECT_EQ(lines(fc).at(0).number("Cantidad"), 1);
  EXPECT_EQ(unitMark("SN-1", "Entrada"), "FC-1");
  // The same unit cannot come in again on another purchase document.
  documents::Outcome again = documents::addLine(ctx, documents::create(ctx, "RC"), draft("SN-1", 1));
  EXPECT_EQ(again.refusal, Refusal::UnidadProcesada);
  EXPECT_EQ(again.message, "Este producto ya fué procesado con FC-1");

  DocumentKey fv = documents::create(ctx, "FV");
  add(fv, "SN-1", 1);
  EXPECT_EQ(unitMark("SN-1", "Salida"), "FV-1");
  // Once the unit is sold, even a quotation cannot take it.
  for (const char* tipo : {"FV", "CT"}) {
    documents::Outcome r = documents::addLine(ctx, documents::create(ctx, tipo), draft("SN-1", 1));
    EXPECT_EQ(r.message, "Este producto ya fué procesado con FV-1") << tipo;
  }
  // CEL started at 0, came in once and went out once, so it ends at 0 + 1 − 1 = 0.
  EXPECT_EQ(product("CEL"), 0);

  // Deleting the line frees the unit and takes the stock back.
  ASSERT_TRUE(documents::deleteLine(ctx, fv, lines(fv).at(0).integer("Id")));
  EXPECT_EQ(unitMark("SN-1", "Salida"), "");
  EXPECT_EQ(product("CEL"), 1);
  EXPECT_TRUE(lines(fv).empty());
  // With its only line gone, the head's total falls to 0.
  EXPECT_EQ(head(fv).number("Total"), 0);
}

TEST_F(DocumentRulesTest, TheRestrictionAllowsEqualAndRefusesAbove) {
  addProduct({.plu = "P1", .stock = 5});
  set("UPDATE empresas SET RestringirExistencias = 1");
  // The company row is read again so that the session context carries the changed restriction
  // flag.
  ctx.qEmpresa = db().query("SELECT * FROM empresas WHERE RazonSocial = 'Comercial Andina'").one();
  for (const char* tipo : {"PD", "RV", "FV"}) {
    // 5.01 is just above the 5 in stock, which is enough for PD, RV and FV to refuse it, and no
    // detail row is stored.
    documents::Outcome r = documents::addLine(ctx, documents::create(ctx, tipo), draft("P1", 5.01));
    EXPECT_EQ(r.refusal, Refusal::Stock) << tipo;
    EXPECT_EQ(r.message, "No hay suficiente stock de este producto en la bodega actual");
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_detalle"), 0);
  DocumentKey pd = documents::create(ctx, "PD");
  add(pd, "P1", 5);
  EXPECT_EQ(product("P1"), 5);  // an order checks but moves nothing
  DocumentKey fv = documents::create(ctx, "FV");
  // An equal quantity is allowed, so 5 of 5 leaves 0, and after that even 1 more is refused.
  add(fv, "P1", 5);
  EXPECT_EQ(product("P1"), 0);
  EXPECT_EQ(documents::addLine(ctx, fv, draft("P1", 1)).refusal, Refusal::Stock);
}

// A line's warehouse names a column of productos: only the company's own warehouses do.
TEST_F(DocumentRulesTest, AWarehouseThatIsNotTheCompanysIsRefused) {
  addProduct({.plu = "P1", .stock = 5});
  addCompany("Otra SAS", "800123");
  addWarehouse("Norte", "Otra SAS");
  DocumentKey fv = documents::create(ctx, "FV");
  // The refused names are another company's warehouse, other columns of productos, the selector's
  // placeholder, an empty text, and a name with a backquote followed by more text.
  for (const char* bodega : {"Norte", "Stock", "Costo", "Seleccione", "", "Principal`; DROP"}) {
    documents::LineDraft d = draft("P1", 1);
    d.bodega = bodega;
    documents::Outcome r = documents::addLine(ctx, fv, d);
    EXPECT_EQ(r.refusal, Refusal::Bodega) << bodega;
    EXPECT_EQ(r.message, "Seleccione la bodega a procesar") << bodega;
  }
  // None of the refused lines touched the Stock or Costo columns.
  EXPECT_EQ(product("P1", "Stock"), 5);
  EXPECT_EQ(product("P1", "Costo"), 1000);
  EXPECT_TRUE(lines(fv).empty());
}

TEST_F(DocumentRulesTest, AVoidedDocumentTakesNoLineChanges) {
  addProduct({.plu = "P1", .stock = 5});
  DocumentKey fv = documents::create(ctx, "FV");
  add(fv, "P1", 1);
  ASSERT_TRUE(documents::changeState(ctx, fv, "Anulada", documents::Modo::Editando));
  // Voiding returned the unit, so stock is back to 5, and after that neither adding nor deleting a
  // line is accepted.
  EXPECT_EQ(documents::addLine(ctx, fv, draft("P1", 1)).refusal, Refusal::Anulada);
  EXPECT_EQ(documents::deleteLine(ctx, fv, lines(fv).at(0).integer("Id")).refusal, Refusal::Anulada);
  EXPECT_EQ(product("P1"), 5);
  EXPECT_EQ(lines(fv).size(), 1u);
}

TEST_F(DocumentRulesTest, UnknownCodesAndForeignLinesAreRefused) {
  addProduct({.plu = "P1", .stock = 5});
  DocumentKey fv = documents::create(ctx, "FV"), otra = documents::create(ctx, "FV");
  // An unknown code is refused with Producto, and a quantity of 0 is refused with Datos.
  EXPECT_EQ(documents::addLine(ctx, fv, draft("NO-EXISTE", 1)).refusal, Refusal::Producto);
  EXPECT_EQ(documents::addLine(ctx, fv, draft("P1", 0)).refusal, Refusal::Datos);
  add(otra, "P1", 1);
  // A line id of another document deletes nothing.
  EXPECT_EQ(documents::deleteLine(ctx, fv, lines(otra).at(0).integer("Id")).refusal, Refusal::Datos);
  EXPECT_EQ(lines(otra).size(), 1u);
  // P1 lost only the unit on otra's line, so it holds 5 − 1 = 4.
  EXPECT_EQ(product("P1"), 4);
}
