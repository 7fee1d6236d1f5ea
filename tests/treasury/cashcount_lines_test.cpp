// The cash count's lines: numbers, taxes and money of a day, the change handed back once per
// document, returns split over the forms of the document they cross, the three variants and
// their numbering, and filters that compare whole values.
#include "treasury/cashcount_fixture.h"

using treasury::arqueo::Filtro;
using treasury::arqueo::Incluir;

namespace {

// The money lines only: what came in and went out, without the sales total.
Lineas dinero(const Lineas& todas) {
  // Keeps the incoming and outgoing money lines and drops the sales total, so cases compare only
  // how the money split over payment forms.
  Lineas found;
  for (const auto& [key, value] : todas)
    if ((key.starts_with("ENTRADAS") || key.starts_with("SALIDAS")) && key != "ENTRADAS 1 TOTAL VENTAS")
      found[key] = value;
  return found;
}

// Keeps the lines whose key starts with prefijo; for example, "TRIBUTARIA" leaves only the tax
// lines.
Lineas empezando(const Lineas& todas, const std::string& prefijo) {
  Lineas found;
  for (const auto& [key, value] : todas)
    if (key.starts_with(prefijo)) found[key] = value;
  return found;
}

// Tracing the expectation: 116000 at 16% gives a base of 100000 and VAT of 16000, and cash of
// 120000 less 4000 change gives 116000. Invoice numbers run 1 to 2 because the voided one still
// counts as a number. The invoiced delivery note counts as a number but adds nothing to the 116000
// sales.
TEST_F(CashCountTest, ADayCountsItsNumbersItsTaxesAndItsCash) {
  // Two units at 58,000 with VAT 16, paid 120,000 in cash with 4,000 change.
  const Doc factura{.numero = 1, .total = 116000, .pago = {.efectivo = 120000, .cambio = 4000}};
  document(factura);
  line(factura, 2, 58000, "16");
  // A voided invoice counts among the numbers only.
  const Doc anulada{.numero = 2, .total = 30000, .pago = {.efectivo = 30000}, .estado = "Anulada"};
  document(anulada);
  line(anulada, 1, 30000, "19");
  // A delivery note already invoiced sells through its invoice.
  document({.codigo = "RV", .numero = 1, .total = 50000, .pago = {.efectivo = 50000}, .factura = "7"});
  // Another day's invoice stays out.
  document({.numero = 3, .total = 9000, .pago = {.efectivo = 9000}, .fecha = "2024-03-02"});

  // contar({}) counts only 2024-03-01, which is why invoice 3, dated the next day, is absent.
  EXPECT_EQ(contar({}), (Lineas{{"CONS. FACTURAS 1 FACTURA INICIAL", 1},
                                {"CONS. FACTURAS 2 FACTURA FINAL", 2},
                                {"CONS. FACTURAS 3 TOTAL FACTURAS", 2},
                                {"CONS. REMISIONES 1 REMISION INICIAL", 1},
                                {"CONS. REMISIONES 2 REMISION FINAL", 1},
                                {"CONS. REMISIONES 3 TOTAL REMISIONES", 1},
                                {"TRIBUTARIA 5 GRAVADO 16%", 100000},
                                {"TRIBUTARIA 6 IVA 16%", 16000},
                                {"ENTRADAS 1 TOTAL VENTAS", 116000},
                                {"ENTRADAS 2 VENTAS EN EFECTIVO *", 116000}}));
}

// Tracing the rates: 11900 at 19% splits into 10000 and 1900, and 2 × 1050 = 2100 at 5% splits
// into 2000 and 100. The expected 19200 equals the 20000 total less the 800 of IpoConsumo.
TEST_F(CashCountTest, TaxLinesSplitByRateAndLeaveOtherClassesToTheirOwnLines) {
  const Doc factura{.numero = 1, .total = 20000, .pago = {.efectivo = 20000}, .excento = 1000, .excluido = 2000,
                    .ipoConsumo = 800};
  document(factura);
  line(factura, 1, 11900, "19");
  line(factura, 2, 1050, "5");
  line(factura, 1, 1000, "Excento");
  line(factura, 1, 2000, "Excluido");
  // A class that is no rate must not stop the count.
  line(factura, 1, 500, "");
  EXPECT_EQ(empezando(contar({}), "TRIBUTARIA"), (Lineas{{"TRIBUTARIA 1 VENTA EXCENTA", 1000},
                                                          {"TRIBUTARIA 2 VENTA EXCLUIDA", 2000},
                                                          {"TRIBUTARIA 3 VENTA IPOCONSUMO", 19200},
                                                          {"TRIBUTARIA 4 IPOCONSUMO", 800},
                                                          {"TRIBUTARIA 5 GRAVADO 19%", 10000},
                                                          {"TRIBUTARIA 5 GRAVADO 5%", 2000},
                                                          {"TRIBUTARIA 6 IVA 19%", 1900},
                                                          {"TRIBUTARIA 6 IVA 5%", 100}}));
}

// The change used to come off the cash, cheque and voucher lines all at once.
TEST_F(CashCountTest, EachDocumentHandsItsChangeBackOnce) {
  struct Case {
    const char* name;
    Pago pago;
    Lineas expected;
  };
  // Every case has a total of 116000, and the 4000 change comes off one form only. With cash and
  // cheque, cash drops 60000 → 56000 and the cheque stays at 60000. With card and bonds, the card
  // drops 70000 → 66000. Credit with a deposit has no change at all.
  const Case cases[] = {
      {"cash and cheque", {.efectivo = 60000, .cambio = 4000, .cheque = 60000},
       {{"ENTRADAS 2 VENTAS EN EFECTIVO *", 56000}, {"ENTRADAS 3 VENTAS EN CHEQUE", 60000}}},
      {"cheque alone", {.cambio = 4000, .cheque = 120000}, {{"ENTRADAS 3 VENTAS EN CHEQUE", 116000}}},
      {"card and bonds", {.cambio = 4000, .tarjeta = 70000, .bono = 50000},
       {{"ENTRADAS 5 VENTAS EN TARJETA", 66000}, {"ENTRADAS 7 VENTAS CON BONOS", 50000}}},
      {"credit and deposit", {.credito = 16000, .consignacion = 100000},
       {{"ENTRADAS 4 VENTAS A CREDITO", 16000}, {"ENTRADAS 6 VENTAS CONSIGNACION/TRANSFERENCIA/GIRO", 100000}}},
  };
  int numero = 0;
  for (const Case& c : cases) {
    // Each case gets its own day (2024-04-01, -02 and so on) and counts only that day, so earlier
    // cases' documents do not add up. The single-digit "0" prefix holds for at most nine cases.
    const std::string fecha = "2024-04-0" + std::to_string(++numero);
    document({.numero = numero, .total = 116000, .pago = c.pago, .fecha = fecha});
    EXPECT_EQ(dinero(contar({.desde = fecha, .hasta = fecha})), c.expected) << c.name;
  }
}

// Expected values: Anticipos cash is 5000 − 1000 = 4000 and its cheque is 20000. Cartera ventas is
// 10000 + 9500 = 19500, which is not 20000, because the −500 is not added back. The voided voucher
// 4 is absent, and the "CE" vouchers land under SALIDAS.
TEST_F(CashCountTest, VouchersCountByFormAndConceptWithTheirChangeOnce) {
  voucher({.numero = 1, .concepto = "Anticipos", .total = 24000,
           .pago = {.efectivo = 5000, .cambio = 1000, .cheque = 20000}});
  voucher({.numero = 2, .concepto = "Cartera ventas", .total = 10000, .pago = {.efectivo = 10000}});
  // Short by 500: a negative change is money owed, not money handed back.
  voucher({.numero = 3, .concepto = "Cartera ventas", .total = 10000, .pago = {.efectivo = 9500, .cambio = -500}});
  voucher({.numero = 4, .concepto = "Cartera ventas", .total = 8000, .pago = {.efectivo = 8000}, .estado = "Anulada"});
  voucher({.codigo = "CE", .numero = 1, .concepto = "Gastos", .total = 3000, .pago = {.efectivo = 3000}});
  voucher({.codigo = "CE", .numero = 2, .concepto = "Prestamos", .total = 7000, .pago = {.consignacion = 7000}});
  EXPECT_EQ(dinero(contar({})),
            (Lineas{{"ENTRADAS 8 COMPROBANTES DE INGRESO EN EFECTIVO Anticipos *", 4000},
                    {"ENTRADAS 8 COMPROBANTES DE INGRESO EN EFECTIVO Cartera ventas *", 19500},
                    {"ENTRADAS 9 COMPROBANTES DE INGRESO EN CHEQUE Anticipos", 20000},
                    {"SALIDAS 8 COMPROBANTES DE EGRESO EN EFECTIVO Gastos *", 3000},
                    {"SALIDAS 12 COMPROBANTES DE EGRESO CONSIGNACION/TRANSFERENCIA/GIRO Prestamos", 7000}}));
}

// Returns have no payment columns of their own.
TEST_F(CashCountTest, ReturnsSplitOverThePaymentFormsOfTheDocumentTheyCross) {
  // FV-1 has effectively 116000 in cash, FV-2 is half cash and half credit, FV-3 and FV-4 are
  // card, and FC-1 is a purchase.
  document({.numero = 1, .total = 116000, .pago = {.efectivo = 120000, .cambio = 4000}});
  document({.numero = 2, .total = 100000, .pago = {.efectivo = 50000, .credito = 50000}});
  document({.numero = 3, .total = 30000, .pago = {.tarjeta = 30000}});
  document({.numero = 4, .total = 40000, .pago = {.tarjeta = 40000}, .fecha = "2024-02-20"});
  document({.codigo = "FC", .numero = 1, .total = 5000, .pago = {.efectivo = 5000}});
  // Trace: return 1 takes 58000 from FV-1's cash. Return 2's 20000 splits 10000 cash and 10000
  // credit over FV-2. Cash therefore totals 58000 + 10000 = 68000.
  devolucion({.numero = 1, .cruce = 1, .total = 58000});
  devolucion({.numero = 2, .cruce = 2, .total = 20000});
  devolucion({.numero = 3, .cruce = 3, .total = 30000, .estado = "Anulada"});
  // Counted on the day of the return, whenever the sale was.
  devolucion({.numero = 4, .cruce = 4, .total = 10000});
  // This return crosses the purchase FC-1, and the expected lines show it adds nothing to SALIDAS.
  devolucion({.numero = 5, .tipo = "FC", .cruce = 1, .total = 5000});
  EXPECT_EQ(empezando(contar({}), "SALIDAS"), (Lineas{{"SALIDAS 2 DEVOLUCIONES EN EFECTIVO *", 68000},
                                                       {"SALIDAS 4 DEVOLUCIONES A CREDITO", 10000},
                                                       {"SALIDAS 5 DEVOLUCIONES EN TARJETA", 10000}}));
}

TEST_F(CashCountTest, EachVariantReadsItsOwnDocumentsUnderItsOwnNumbers) {
  const Doc factura{.numero = 1, .total = 1000, .pago = {.efectivo = 1000}, .descuento = 100};
  document(factura);
  line(factura, 1, 1000, "19");
  document({.codigo = "RV", .numero = 1, .total = 500, .pago = {.credito = 500}, .descuento = 50});
  // Invoiced: its discount came with it to the invoice and is not counted twice.
  document({.codigo = "RV", .numero = 2, .total = 700, .pago = {.efectivo = 700}, .factura = "1", .descuento = 70});
  voucher({.numero = 1, .total = 300, .pago = {.efectivo = 300}});
  voucher({.codigo = "CE", .numero = 1, .concepto = "Gastos", .total = 200, .pago = {.efectivo = 200}});
  devolucion({.numero = 1, .cruce = 1, .total = 100});
  devolucion({.numero = 2, .tipo = "RV", .cruce = 1, .total = 50});
  struct Case {
    Incluir incluir;
    Lineas expected;
  };
  // SoloFacturas and SoloRemisiones renumber their lines; for example, invoice cash moves from 2
  // to 4. SoloRemisiones shows no tax or voucher lines, only RV-1's 500 on credit with its 50
  // discount and 50 return.
  const Case cases[] = {
      {Incluir::Todos,
       {{"CONS. FACTURAS 1 FACTURA INICIAL", 1}, {"CONS. FACTURAS 2 FACTURA FINAL", 1},
        {"CONS. FACTURAS 3 TOTAL FACTURAS", 1}, {"CONS. REMISIONES 1 REMISION INICIAL", 1},
        {"CONS. REMISIONES 2 REMISION FINAL", 2}, {"CONS. REMISIONES 3 TOTAL REMISIONES", 2},
        {"TRIBUTARIA 5 GRAVADO 19%", 840.34}, {"TRIBUTARIA 6 IVA 19%", 159.66},
        {"ENTRADAS 1 TOTAL VENTAS", 1500}, {"ENTRADAS 2 VENTAS EN EFECTIVO *", 1000},
        {"ENTRADAS 4 VENTAS A CREDITO", 500}, {"ENTRADAS 8 COMPROBANTES DE INGRESO EN EFECTIVO Cartera ventas *", 300},
        {"SALIDAS 1 DESCUENTOS", 150}, {"SALIDAS 2 DEVOLUCIONES EN EFECTIVO *", 100},
        {"SALIDAS 4 DEVOLUCIONES A CREDITO", 50}, {"SALIDAS 8 COMPROBANTES DE EGRESO EN EFECTIVO Gastos *", 200}}},
      {Incluir::SoloFacturas,
       {{"CONS. FACTURAS 1 FACTURA INICIAL", 1}, {"CONS. FACTURAS 2 FACTURA FINAL", 1},
        {"CONS. FACTURAS 3 TOTAL FACTURAS", 1}, {"TRIBUTARIA 5 GRAVADO 19%", 840.34}, {"TRIBUTARIA 6 IVA 19%", 159.66},
        {"ENTRADAS 1 TOTAL VENTAS", 1000}, {"ENTRADAS 4 VENTAS EN EFECTIVO *", 1000},
        {"ENTRADAS 16 COMPROBANTES DE INGRESO EN EFECTIVO Cartera ventas *", 300}, {"SALIDAS 1 DESCUENTOS", 100},
        {"SALIDAS 3 DEVOLUCIONES EN EFECTIVO *", 100},
        {"SALIDAS 15 COMPROBANTES DE EGRESO EN EFECTIVO Gastos *", 200}}},
      {Incluir::SoloRemisiones,
       {{"CONS. REMISIONES 1 REMISION INICIAL", 1}, {"CONS. REMISIONES 2 REMISION FINAL", 2},
        {"CONS. REMISIONES 3 TOTAL REMISIONES", 2}, {"ENTRADAS 1 TOTAL VENTAS", 500},
        {"ENTRADAS 8 VENTAS A CREDITO", 500}, {"SALIDAS 1 DESCUENTOS", 50}, {"SALIDAS 7 DEVOLUCIONES A CREDITO", 50}}},
  };
  // The variant is streamed as an int to name a failing case.
  for (const Case& c : cases)
    EXPECT_EQ(contar({.incluir = c.incluir}), c.expected) << static_cast<int>(c.incluir);
}

// A chosen name used to be matched as a pattern: "Andina" also took "Comercial Andina".
TEST_F(CashCountTest, ChosenCompanyBranchAndUserAreComparedWhole) {
  // The two users' names make one a prefix of the other, and their identifiers "12" and "112" do
  // the same.
  db().runScript(
      "INSERT INTO usuarios (NumeroIdentificacion, Nombre) VALUES ('12', 'Luis Mora'), ('112', 'Luis Mora Díaz');");
  document({.numero = 1, .total = 100, .pago = {.efectivo = 100}, .usuario = "12"});
  // This document reuses number 1 but belongs to company "Andina", which is a suffix of "Comercial
  // Andina".
  document({.numero = 1, .total = 200, .pago = {.efectivo = 200}, .empresa = "Andina", .usuario = "112"});
  document({.numero = 2, .total = 400, .pago = {.efectivo = 400}, .sucursal = "Principal Norte", .usuario = "12"});
  struct Case {
    const char* name;
    Filtro filtro;
    double total;
  };
  // Expected totals: the branch "Principal" gives 100 + 200 = 300, leaving out "Principal Norte".
  // The user "Luis Mora" gives 100 + 400 = 500, from user 12 only.
  const Case cases[] = {
      {"all", {}, 700},
      {"company", {.empresa = "Andina"}, 200},
      {"branch", {.sucursal = "Principal"}, 300},
      {"user", {.usuario = "Luis Mora"}, 500},
      {"company and branch", {.empresa = "Comercial Andina", .sucursal = "Principal Norte"}, 400},
  };
  // operator[] inserts 0 for a missing key, so a filter that leaves no sales compares as 0.
  for (const Case& c : cases) EXPECT_EQ(contar(c.filtro)["ENTRADAS 1 TOTAL VENTAS"], c.total) << c.name;
}

}  // namespace
