/*
 * Tests how documents::create numbers documents separately per company, branch and type. It also
 * checks that numbers left in Iniciada are reused lowest first with a cleared header, and that
 * leave and reopen give a number back or make it live again.
 */
#include "rules_fixture.h"

using documents::DocumentKey;

TEST_F(DocumentRulesTest, NumbersCountPerCompanyBranchAndType) {
  addBranch(kEmpresa, "Norte");
  // This copy of the session points at the Norte branch, so documents can be numbered against a
  // second branch of the same company.
  common::SessionContext norte = ctx;
  norte.qSucursal = db().query("SELECT * FROM sucursales WHERE Nombre = 'Norte'").one();

  // At Principal, FV counts 1, 2 and then 3, while RV and Norte's FV each start their own count at
  // 1.
  EXPECT_EQ(documents::create(ctx, "FV").numero, 1);
  EXPECT_EQ(documents::create(ctx, "FV").numero, 2);
  EXPECT_EQ(documents::create(ctx, "RV").numero, 1);
  DocumentKey otra = documents::create(norte, "FV");
  EXPECT_EQ(otra, (DocumentKey{kEmpresa, "Norte", "FV", 1}));
  EXPECT_EQ(documents::create(ctx, "FV").numero, 3);

  db::Row fv = head({kEmpresa, "Principal", "FV", 1});
  // The head records Registrada, the creating user and a date. The audit row names the document as
  // company-branch-type-number.
  EXPECT_EQ(fv.text("Estado"), "Registrada");
  EXPECT_EQ(fv.text("Usuario"), id("1"));
  EXPECT_FALSE(fv.isNull("Fecha"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'CREA FACTURA DE VENTA' AND "
                  "ModuloAfectado = 'FACTURAS DE VENTA' AND RegistroAfectado = 'Comercial Andina-Principal-FV-1'"),
            1);
}

// A number left "Iniciada" came back with the old document's payments, links and posting.
TEST_F(DocumentRulesTest, AbandonedNumbersAreReusedLowestFirstWithAFreshHeader) {
  for (int i = 0; i < 4; ++i) documents::create(ctx, "FV");
  set("UPDATE documentos_maestro SET Estado = 'Iniciada', Efectivo = 50, Credito = 20, Factura = '7', "
      "Remision = '3', Contabilizado = 1, ReteFuente = 2.5, FacturaProveedor = 'X-1', Letras = 'CIEN PESOS', "
      "Observaciones = 'vieja', Vendedor = 'v', Tercero = '900' WHERE Numero IN (2, 4)");

  // Numbers 2 and 4 were left in Iniciada, so the lowest one, 2, is handed out first. Its
  // payments, links, posting, withholding and texts are cleared and FacturaProveedor returns to
  // "0", while Tercero keeps 900.
  DocumentKey reused = documents::create(ctx, "FV");
  EXPECT_EQ(reused.numero, 2);
  db::Row row = head(reused);
  EXPECT_EQ(row.text("Estado"), "Registrada");
  EXPECT_EQ(row.text("Tercero"), "900");
  for (const char* column : {"Efectivo", "Credito", "Contabilizado", "ReteFuente", "Factura", "Remision"})
    EXPECT_EQ(row.number(column), 0) << column;
  for (const char* column : {"Letras", "Observaciones", "Vendedor"}) EXPECT_EQ(row.text(column), "") << column;
  EXPECT_EQ(row.text("FacturaProveedor"), "0");

  // Number 4 is reused next, and only after that does the count go on to 5.
  EXPECT_EQ(documents::create(ctx, "FV").numero, 4);
  EXPECT_EQ(documents::create(ctx, "FV").numero, 5);
}

TEST_F(DocumentRulesTest, LeavingWithoutLinesGivesTheNumberBack) {
  addProduct({.plu = "P1", .stock = 10});
  DocumentKey vacia = documents::create(ctx, "FV");
  DocumentKey llena = documents::create(ctx, "FV");
  add(llena, "P1", 1);

  // Leaving gives the number back only for a document without lines. For the one with a line,
  // leave answers false and the document stays Registrada.
  EXPECT_TRUE(documents::leave(ctx, vacia));
  EXPECT_FALSE(documents::leave(ctx, llena));
  EXPECT_EQ(head(vacia).text("Estado"), "Iniciada");
  EXPECT_EQ(head(llena).text("Estado"), "Registrada");
  // The next sale reuses the number that was given back.
  EXPECT_EQ(documents::create(ctx, "FV").numero, vacia.numero);

  // Opened again for editing, or given a line, an abandoned number is live once more.
  EXPECT_TRUE(documents::leave(ctx, vacia));
  documents::reopen(ctx, vacia);
  EXPECT_EQ(head(vacia).text("Estado"), "Registrada");
  EXPECT_TRUE(documents::leave(ctx, vacia));
  add(vacia, "P1", 1);
  EXPECT_EQ(head(vacia).text("Estado"), "Registrada");
  // Once a line has gone in, the number is no longer offered.
  EXPECT_NE(documents::create(ctx, "FV").numero, vacia.numero);
}
