/*
 * Tests the document lifecycle. Saving settles cash and credit by document type and writes the
 * total in words. Header stores validate their input and recompute totals. Changing between
 * Registrada and Anulada moves stock and serial-unit marks once. Each test builds products through
 * the fixture, creates documents with documents::create, and then checks the head row, the stock
 * readings and the audit rows.
 */
#include "common/amount_in_words.h"
#include "rules_fixture.h"

using documents::DocumentKey;
using documents::Modo;
using documents::Refusal;

TEST_F(DocumentRulesTest, SavingSettlesPaymentsByTypeAndStoresTheTotalInWords) {
  addProduct({.plu = "P1", .stock = 100});
  // Numbers count per type, so the keys are FV-1, FV-2 and FC-1. The update on Numero 2 therefore
  // marks only the second sale as credit.
  DocumentKey contado = documents::create(ctx, "FV"), credito = documents::create(ctx, "FV");
  DocumentKey compra = documents::create(ctx, "FC");
  // Each document gets three units of P1, which the expected amounts price at 300.
  for (const DocumentKey& key : {contado, credito, compra}) add(key, "P1", 3);
  set("UPDATE documentos_maestro SET Credito = Total WHERE Documento = 'FV' AND Numero = 2");
  set("UPDATE documentos_maestro SET Efectivo = 100, FacturaProveedor = 'P-77' WHERE Documento = 'FC'");

  for (const DocumentKey& key : {contado, credito, compra}) ASSERT_TRUE(documents::save(ctx, key, Modo::Creando));
  db::Row a = head(contado), b = head(credito), c = head(compra);
  // A sale with no credit set gets the whole total as cash: 300 cash and 0 credit.
  EXPECT_EQ(a.number("Efectivo"), 300);
  EXPECT_EQ(a.number("Credito"), 0);
  EXPECT_EQ(a.text("Letras"), common::letras(300));
  // The sale marked as credit keeps 300 as credit and gets no cash.
  EXPECT_EQ(b.number("Efectivo"), 0);
  EXPECT_EQ(b.number("Credito"), 300);
  // The purchase puts its whole total of 300 in credit and still keeps the 100 cash stored before
  // saving.
  EXPECT_EQ(c.number("Credito"), 300);
  EXPECT_EQ(c.number("Efectivo"), 100);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'CREA FACTURA DE COMPRA' AND "
                  "ModuloAfectado = 'FACTURAS DE COMPRA'"),
            2);  // created, then saved
}

// The column's default "0" is no supplier invoice number.
TEST_F(DocumentRulesTest, APurchaseInvoiceWithATotalNeedsTheSuppliersNumber) {
  addProduct({.plu = "P1"});
  DocumentKey vacia = documents::create(ctx, "FC"), fc = documents::create(ctx, "FC");
  // A purchase with no lines has no total, so it saves without the supplier's number.
  EXPECT_TRUE(documents::save(ctx, vacia, Modo::Creando));
  add(fc, "P1", 1);
  // The default "0", an empty text and blanks are all treated as a missing supplier number.
  for (const char* numero : {"0", "", "  "}) {
    ASSERT_TRUE(documents::storeHeader(ctx, fc, {.facturaProveedor = numero}, Modo::Creando));
    documents::Outcome r = documents::save(ctx, fc, Modo::Creando);
    EXPECT_EQ(r.refusal, Refusal::Datos) << "'" << numero << "'";
    EXPECT_EQ(r.message, "El número de factura de proveedor es obligatoria");
  }
  // The refused saves leave the total in words unwritten.
  EXPECT_EQ(head(fc).text("Letras"), "");
  ASSERT_TRUE(documents::storeHeader(ctx, fc, {.facturaProveedor = "A-1"}, Modo::Creando));
  EXPECT_TRUE(documents::save(ctx, fc, Modo::Creando));
}

TEST_F(DocumentRulesTest, HeaderStoresWriteTheirColumnsAndRecomputeOnRates) {
  addProduct({.plu = "P1"});
  DocumentKey fv = documents::create(ctx, "FV");
  add(fv, "P1", 1);
  set("UPDATE documentos_maestro SET Total = 0");
  // Total was forced to 0 above. Storing the header reruns the totals, which brings it back to 100
  // for the single unit.
  ASSERT_TRUE(documents::storeHeader(
      ctx, fv, {.tercero = "900", .observaciones = "nota", .fecha = "2026-02-03", .reteFuente = 2.5}, Modo::Editando));
  db::Row row = head(fv);
  EXPECT_EQ(row.text("Tercero"), "900");
  EXPECT_EQ(row.text("Fecha"), "2026-02-03");
  EXPECT_EQ(row.number("ReteFuente"), 2.5);
  EXPECT_EQ(row.number("Total"), 100);  // the totals ran again
  // Month 13 makes the due date invalid, so the store is refused with Datos.
  EXPECT_EQ(documents::storeHeader(ctx, fv, {.vencimiento = "2026-13-01"}, Modo::Editando).refusal, Refusal::Datos);

  ASSERT_TRUE(documents::changeState(ctx, fv, "Anulada", Modo::Editando));
  // Once the document is voided, a rate change is refused, but the notes can still be stored.
  EXPECT_EQ(documents::storeHeader(ctx, fv, {.reteIca = 1}, Modo::Editando).refusal, Refusal::Anulada);
  EXPECT_TRUE(documents::storeHeader(ctx, fv, {.observaciones = "anulada por error"}, Modo::Editando));
  // The expected three matches the accepted calls above: two header stores and one state change.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'EDITA FACTURA DE VENTA'"), 3);
}

TEST_F(DocumentRulesTest, VoidingAndRestoringTwiceMoveStockAndUnitsOnce) {
  addProduct({.plu = "P1", .stock = 10});
  addProduct({.plu = "CEL", .stock = 1});
  addUnit("SN-1", "CEL");
  DocumentKey fv = documents::create(ctx, "FV");
  add(fv, "P1", 3);
  add(fv, "SN-1", 1);

  // Each state is applied twice, and the second call must not move stock or marks again.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(documents::changeState(ctx, fv, "Anulada", Modo::Editando));
    EXPECT_EQ(head(fv).text("Estado"), "Anulada");
    // Voiding returns the 3 units of P1 (7 back to 10) and the serial unit (CEL 0 back to 1), and
    // it clears the unit's Salida mark.
    EXPECT_EQ(product("P1"), 10) << "void " << i;
    EXPECT_EQ(product("CEL"), 1) << "void " << i;
    EXPECT_EQ(unitMark("SN-1", "Salida"), "");
  }
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(documents::changeState(ctx, fv, "Registrada", Modo::Editando));
    EXPECT_EQ(head(fv).text("Estado"), "Registrada");
    // Restoring takes the 3 units again (10 to 7) in both stock readings and marks the unit as
    // sold by FV-1.
    EXPECT_EQ(product("P1"), 7) << "restore " << i;
    EXPECT_EQ(product("P1", "Stock"), 7) << "restore " << i;
    EXPECT_EQ(unitMark("SN-1", "Salida"), "FV-1");
  }
  // Moving a document back to Iniciada is refused with Datos.
  EXPECT_EQ(documents::changeState(ctx, fv, "Iniciada", Modo::Editando).refusal, Refusal::Datos);
}

// Restoring overwrote the mark of a unit another document had sold meanwhile.
TEST_F(DocumentRulesTest, RestoringIsRefusedWhenAnotherDocumentTookAUnit) {
  addProduct({.plu = "P1", .stock = 10});
  addProduct({.plu = "CEL", .stock = 1});
  addUnit("SN-1", "CEL");
  DocumentKey primera = documents::create(ctx, "FV");
  add(primera, "P1", 2);
  add(primera, "SN-1", 1);
  ASSERT_TRUE(documents::changeState(ctx, primera, "Anulada", Modo::Editando));
  DocumentKey segunda = documents::create(ctx, "FV");
  add(segunda, "SN-1", 1);

  // FV-2 sold SN-1 while FV-1 was void, so restoring FV-1 is refused and the message names FV-2.
  documents::Outcome r = documents::changeState(ctx, primera, "Registrada", Modo::Editando);
  EXPECT_EQ(r.refusal, Refusal::UnidadProcesada);
  EXPECT_EQ(r.message, "Este producto ya fué procesado con FV-2");
  // The refusal changes nothing. FV-1 stays void, P1 keeps the 2 units it got back, CEL stays at 0
  // from FV-2's sale and the unit keeps FV-2's mark.
  EXPECT_EQ(head(primera).text("Estado"), "Anulada");
  EXPECT_EQ(product("P1"), 10);
  EXPECT_EQ(product("CEL"), 0);
  EXPECT_EQ(unitMark("SN-1", "Salida"), "FV-2");
}

TEST_F(DocumentRulesTest, PurchasesVoidOutwardAndQuotationsOnlyChangeState) {
  addProduct({.plu = "P1", .stock = 10, .costo = 1000});
  DocumentKey rc = documents::create(ctx, "RC"), ct = documents::create(ctx, "CT");
  documents::LineDraft d = draft("P1", 4);
  // When the line is added, this discounted purchase price becomes P1's cost, and that is the 1200
  // still seen after restoring.
  d.precioConDescuento = 1200;
  ASSERT_TRUE(documents::addLine(ctx, rc, d));
  add(ct, "P1", 4);
  // Adding the remission's line put 4 in (10 to 14), and voiding takes them out again. The
  // quotation never moved stock, so voiding it leaves 10.
  ASSERT_TRUE(documents::changeState(ctx, rc, "Anulada", Modo::Editando));
  ASSERT_TRUE(documents::changeState(ctx, ct, "Anulada", Modo::Editando));
  EXPECT_EQ(product("P1"), 10);
  // Restoring the remission adds the 4 back, so P1 returns to 14.
  ASSERT_TRUE(documents::changeState(ctx, rc, "Registrada", Modo::Editando));
  EXPECT_EQ(product("P1"), 14);
  EXPECT_EQ(product("P1", "Costo"), 1200);  // restoring sets no cost
}
