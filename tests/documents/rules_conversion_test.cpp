/*
 * Checks how documents::convert turns one document into the next: quotation → order → delivery
 * note → invoice, and purchase order → delivery note or invoice. It also covers how each
 * conversion links the headers, which conversions move stock, and how voids and restores move it
 * afterwards. Other tests check that refused conversions write nothing, and that serial units are
 * marked and can be taken once. All of them use the DocumentRulesTest session ctx and its helpers
 * for products, headers and lines.
 */
#include "common/permissions.h"
#include "rules_fixture.h"

using documents::DocumentKey;
using documents::Modo;
using documents::Refusal;

namespace {
// Joins the six link columns as "Name=value " pairs, each with a trailing space, so a whole link
// set is compared in one string, e.g. "Cotizacion=0 Pedido=1 … Compra=0 ".
std::string links(const db::Row& row) {
  std::string out;
  for (const char* column : {"Cotizacion", "Pedido", "Remision", "Factura", "OrdenCompra", "Compra"})
    out += std::string(column) + "=" + row.text(column) + " ";
  return out;
}
}  // namespace

TEST_F(DocumentRulesTest, TheSalesChainLinksEveryDocumentAndMovesTheGoodsOnce) {
  addProduct({.plu = "P1", .stock = 10});
  DocumentKey ct = documents::create(ctx, "CT");
  add(ct, "P1", 2);
  ASSERT_TRUE(documents::storeHeader(ctx, ct, {.tercero = "900", .reteFuente = 2.5}, Modo::Creando));

  // The order moves no goods (stock stays 10); the delivery note takes the 2 units out (10 → 8).
  auto pd = documents::convert(ctx, ct, "PD");
  ASSERT_TRUE(pd.outcome) << pd.outcome.message;
  EXPECT_EQ(product("P1"), 10);
  auto rv = documents::convert(ctx, pd.target, "RV");
  ASSERT_TRUE(rv.outcome) << rv.outcome.message;
  EXPECT_EQ(product("P1"), 8);
  auto fv = documents::convert(ctx, rv.target, "FV");
  ASSERT_TRUE(fv.outcome) << fv.outcome.message;
  EXPECT_EQ(product("P1"), 8);  // the goods left with the delivery note

  // Each document links back to every earlier step and forward to its next one; the quotation
  // links only to the order.
  EXPECT_EQ(links(head(ct)), "Cotizacion=0 Pedido=1 Remision=0 Factura=0 OrdenCompra=0 Compra=0 ");
  EXPECT_EQ(links(head(pd.target)), "Cotizacion=1 Pedido=0 Remision=1 Factura=0 OrdenCompra=0 Compra=0 ");
  EXPECT_EQ(links(head(rv.target)), "Cotizacion=1 Pedido=1 Remision=0 Factura=1 OrdenCompra=0 Compra=0 ");
  EXPECT_EQ(links(head(fv.target)), "Cotizacion=1 Pedido=1 Remision=1 Factura=0 OrdenCompra=0 Compra=0 ");
  // The invoice keeps the quotation's customer and withholding, and its total is 2 × the draft
  // price of 100 = 200.
  db::Row factura = head(fv.target);
  EXPECT_EQ(factura.text("Tercero"), "900");
  EXPECT_EQ(factura.number("ReteFuente"), 2.5);
  EXPECT_EQ(factura.number("Total"), 200);
  EXPECT_EQ(factura.text("Estado"), "Registrada");
  EXPECT_EQ(lines(fv.target).size(), 1u);

  // Voiding and restoring the invoice leaves the goods with its delivery note.
  ASSERT_TRUE(documents::changeState(ctx, fv.target, "Anulada", Modo::Editando));
  EXPECT_EQ(product("P1"), 8);
  ASSERT_TRUE(documents::changeState(ctx, fv.target, "Registrada", Modo::Editando));
  EXPECT_EQ(product("P1"), 8);
  // Lines added to or deleted from it move stock as any invoice line.
  add(fv.target, "P1", 1);
  EXPECT_EQ(product("P1"), 7);
  // lines() is ordered by Id, so index 1 is the line just added; deleting it gives its unit back
  // (7 → 8).
  ASSERT_TRUE(documents::deleteLine(ctx, fv.target, lines(fv.target).at(1).integer("Id")));
  EXPECT_EQ(product("P1"), 8);

  // Converting the same delivery note again is refused as a data error that names the invoice it
  // already produced.
  auto twice = documents::convert(ctx, rv.target, "FV");
  EXPECT_EQ(twice.outcome.refusal, Refusal::Datos);
  EXPECT_EQ(twice.outcome.message, "El documento RV-1 ya fue convertido en FV-1");
}

// An invoice made from a quotation carries the quotation's delivery-note number too: it is
// not the delivery note's invoice, so it moves its own goods on void.
TEST_F(DocumentRulesTest, AnInvoiceFromAQuotationMovesItsOwnGoods) {
  addProduct({.plu = "P1", .stock = 10});
  DocumentKey ct = documents::create(ctx, "CT");
  add(ct, "P1", 2);
  // Two conversions of one quotation: the delivery note takes 2 (10 → 8) and the invoice takes 2
  // more (→ 6). Voiding the invoice returns only its own 2 (→ 8).
  ASSERT_TRUE(documents::convert(ctx, ct, "RV").outcome);
  auto fv = documents::convert(ctx, ct, "FV");
  ASSERT_TRUE(fv.outcome);
  EXPECT_EQ(head(fv.target).text("Remision"), "1");
  EXPECT_EQ(product("P1"), 6);
  ASSERT_TRUE(documents::changeState(ctx, fv.target, "Anulada", Modo::Editando));
  EXPECT_EQ(product("P1"), 8);
}

TEST_F(DocumentRulesTest, PurchaseOrdersBecomeDeliveryNotesAndInvoicesThatReceive) {
  // Both orders hold 5 units at a discounted price of 1100. Receiving each one adds 5 (0 → 10),
  // and the product cost becomes 1100.
  addProduct({.plu = "P1", .stock = 0, .costo = 1000});
  DocumentKey oc = documents::create(ctx, "OC"), oc2 = documents::create(ctx, "OC");
  for (const DocumentKey& key : {oc, oc2}) {
    documents::LineDraft d = draft("P1", 5);
    d.precioConDescuento = 1100;
    ASSERT_TRUE(documents::addLine(ctx, key, d));
  }
  auto rc = documents::convert(ctx, oc, "RC");
  ASSERT_TRUE(rc.outcome) << rc.outcome.message;
  auto fc = documents::convert(ctx, oc2, "FC");
  ASSERT_TRUE(fc.outcome) << fc.outcome.message;
  EXPECT_EQ(product("P1"), 10);
  EXPECT_EQ(product("P1", "Costo"), 1100);
  EXPECT_EQ(head(oc).text("Remision"), "1");
  EXPECT_EQ(head(oc2).text("Compra"), "1");
  EXPECT_EQ(head(rc.target).text("OrdenCompra"), "1");
  EXPECT_EQ(head(fc.target).text("OrdenCompra"), "2");
  EXPECT_EQ(head(fc.target).text("FacturaProveedor"), "0");
  // Each conversion also updates its source order, which gives two order-edit audit rows but only
  // one purchase-delivery-note row.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'CREA REMISION DE COMPRA'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'EDITA ORDEN DE COMPRA'"), 2);
}

TEST_F(DocumentRulesTest, AConversionTakesAnAbandonedNumber) {
  addProduct({.plu = "P1", .stock = 10});
  DocumentKey vacia = documents::create(ctx, "FV");
  // The second invoice holds number 2, so leaving the first frees number 1 for the conversion to
  // take.
  documents::create(ctx, "FV");
  ASSERT_TRUE(documents::leave(ctx, vacia));
  DocumentKey ct = documents::create(ctx, "CT");
  add(ct, "P1", 1);
  auto fv = documents::convert(ctx, ct, "FV");
  ASSERT_TRUE(fv.outcome);
  EXPECT_EQ(fv.target.numero, 1);
  EXPECT_EQ(head(fv.target).text("Estado"), "Registrada");
  EXPECT_EQ(head(fv.target).text("Cotizacion"), "1");
  EXPECT_EQ(head(ct).text("Factura"), "1");
}

// A voided source produced a voided target whose lines had moved stock; the target's create
// permission and the default warehouse were never asked for.
TEST_F(DocumentRulesTest, ConversionsAreRefusedBeforeAnythingIsWritten) {
  addProduct({.plu = "P1", .stock = 10});
  DocumentKey ct = documents::create(ctx, "CT");
  add(ct, "P1", 1);
  common::SessionContext sinFacturar = ctx, sinBodega = ctx;
  // vPermisos is a string indexed by permission number minus one; setting that position to '0'
  // takes away only the sales-invoice permission.
  sinFacturar.vPermisos[perm::VerCrearFacturasVenta - 1] = '0';
  sinBodega.vBodega.clear();

  auto permiso = documents::convert(sinFacturar, ct, "FV");
  EXPECT_EQ(permiso.outcome.refusal, Refusal::Permiso);
  // The refusal message is perm::kRefusal without its "ERROR: " prefix.
  EXPECT_EQ("ERROR: " + permiso.outcome.message, perm::kRefusal);
  // The same context can still convert to an order, since only the invoice permission was removed.
  EXPECT_TRUE(documents::convert(sinFacturar, ct, "PD").outcome);
  EXPECT_EQ(documents::convert(sinBodega, ct, "RV").outcome.message,
            "Para transacciones de venta, debe configurar una bodega por defecto. Solicite ayuda para saber como "
            "hacerlo");
  EXPECT_EQ(documents::convert(ctx, ct, "OC").outcome.refusal, Refusal::Datos);

  // A voided source is refused as Anulada, and no RV or FV header is written by any of the refused
  // conversions.
  ASSERT_TRUE(documents::changeState(ctx, ct, "Anulada", Modo::Editando));
  EXPECT_EQ(documents::convert(ctx, ct, "RV").outcome.refusal, Refusal::Anulada);
  EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_maestro WHERE Documento IN ('RV', 'FV')"), 0);
  EXPECT_EQ(product("P1"), 10);
}

// Conversion wrote no serial marks, so a received unit could be received again.
TEST_F(DocumentRulesTest, AConversionMarksUnitsAndIsRefusedWholeForAUnitTaken) {
  addProduct({.plu = "P1", .stock = 0});
  addProduct({.plu = "CEL", .stock = 0});
  addUnit("SN-1", "CEL");
  DocumentKey oc = documents::create(ctx, "OC"), oc2 = documents::create(ctx, "OC");
  for (const DocumentKey& key : {oc, oc2}) {
    add(key, "P1", 2);
    // Each order carries 3 of the single serial SN-1, which belongs to CEL.
    add(key, "SN-1", 3);  // an order does not count units
  }
  auto rc = documents::convert(ctx, oc, "RC");
  ASSERT_TRUE(rc.outcome);
  EXPECT_EQ(unitMark("SN-1", "Entrada"), "RC-1");
  // Receiving marks SN-1 as entered by RC-1 and cuts its line to 1 unit, so the total is 2 × 100 +
  // 1 × 100 = 300.
  EXPECT_EQ(lines(rc.target).at(1).number("Cantidad"), 1);
  EXPECT_EQ(head(rc.target).number("Total"), 300);
  // The second order holds the same unit, so the whole conversion is refused. Stock keeps only the
  // first receipt (P1 2, CEL 1), no FC exists and oc2 keeps Compra 0.
  auto again = documents::convert(ctx, oc2, "FC");
  EXPECT_EQ(again.outcome.refusal, Refusal::UnidadProcesada);
  EXPECT_EQ(again.outcome.message, "Este producto ya fué procesado con RC-1");
  EXPECT_EQ(product("P1"), 2);
  EXPECT_EQ(product("CEL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_maestro WHERE Documento = 'FC'"), 0);
  EXPECT_EQ(head(oc2).text("Compra"), "0");
}

// Voiding an invoiced delivery note put its goods back while its invoice still sold them,
// and voiding the invoice afterwards put them back once more.
TEST_F(DocumentRulesTest, AnInvoicedDeliveryNoteAndItsInvoiceMoveTheGoodsOnceWhicheverIsVoided) {
  addProduct({.plu = "P1", .stock = 10});
  DocumentKey rv = documents::create(ctx, "RV");
  add(rv, "P1", 4);
  auto fv = documents::convert(ctx, rv, "FV");
  ASSERT_TRUE(fv.outcome);
  // The 4 units stay out (stock 6) while either document is registered and come back (10) only
  // when both are voided. For example: voiding RV alone keeps 6, voiding FV too gives 10, and
  // restoring FV gives 6 again.
  struct Step {
    const DocumentKey* key;
    const char* estado;
    double stock;
  } steps[] = {{&rv, "Anulada", 6},      {&fv.target, "Anulada", 10}, {&fv.target, "Registrada", 6},
               {&rv, "Registrada", 6},   {&fv.target, "Anulada", 6},  {&rv, "Anulada", 10},
               {&rv, "Registrada", 6},   {&fv.target, "Registrada", 6}};
  for (const Step& step : steps) {
    ASSERT_TRUE(documents::changeState(ctx, *step.key, step.estado, Modo::Editando));
    EXPECT_EQ(product("P1"), step.stock) << documents::mark(*step.key) << " " << step.estado;
  }
}
