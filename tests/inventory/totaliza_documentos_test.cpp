/*
 * Tests the totaliza_documentos stored procedure. Each test inserts a documentos_maestro header
 * with every total preset to 777 and lines in documentos_detalle. It then calls the procedure with
 * company, branch, document type and number, and reads the header back. The cases cover the split
 * by VAT class with cost and profit, half-cent rounding, zero-rate and empty-class lines, a
 * document with no lines, and headers that share a type or number but must stay untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/test_database.h"

namespace {

constexpr const char* kEmpresa = "Almacen Uno SAS";
constexpr const char* kSucursal = "Centro";

// Fields follow aggregate order, so short initializers leave every cost field after costo at 0.
// descuento is a percentage (10 off 11,900 gives 10,710), and iva holds a rate such as "19", "0"
// or "", or a class name.
struct Line {
  const char* iva;
  double precio, descuento, precioConDescuento, cantidad;
  double costo, costoGravado = 0, costoIva = 0, costoExcluido = 0, costoExcento = 0, ipoConsumo = 0;
};

// These are the header totals the procedure writes; the no-lines and isolation tests check every
// one of them.
const char* const kAmounts[] = {"SubTotal", "Descuento", "Iva", "Excento", "Excluido", "Total",
                                "CostoGravado", "CostoExcento", "CostoExcluido", "CostoIva", "CostoTotal",
                                "ValorUtilidad", "PorcentajeUtilidad"};

class TotalizaDocumentosTest : public testing::Test {
protected:
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();

  // The header starts with stale totals, so a routine that leaves a column alone shows.
  void addHeader(const char* documento, int numero, const char* sucursal = kSucursal) {
    std::string sql = "INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero";
    for (const char* a : kAmounts) sql += std::string(", ") + a;
    sql += ") VALUES (:Empresa, :Sucursal, :Documento, :Numero";
    // One 777 per entry of kAmounts keeps the VALUES list the same length as the column list.
    for (std::size_t i = 0; i < std::size(kAmounts); ++i) sql += ", 777";
    c.query(sql + ")")
        .bind("Empresa", kEmpresa)
        .bind("Sucursal", sucursal)
        .bind("Documento", documento)
        .bind("Numero", numero)
        .execute();
  }

  void addLine(const char* documento, int numero, const Line& l, const char* sucursal = kSucursal) {
    c.query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Plu, Iva, Precio, Descuento, "
            "PrecioConDescuento, Cantidad, Costo, CostoGravado, CostoIva, CostoExcluido, CostoExcento, IpoConsumo) "
            "VALUES (:Empresa, :Sucursal, :Documento, :Numero, 'P', :Iva, :Precio, :Descuento, :Pcd, :Cantidad, "
            ":Costo, :CostoGravado, :CostoIva, :CostoExcluido, :CostoExcento, :IpoConsumo)")
        .bind("Empresa", kEmpresa)
        .bind("Sucursal", sucursal)
        .bind("Documento", documento)
        .bind("Numero", numero)
        .bind("Iva", l.iva)
        .bind("Precio", l.precio)
        .bind("Descuento", l.descuento)
        .bind("Pcd", l.precioConDescuento)
        .bind("Cantidad", l.cantidad)
        .bind("Costo", l.costo)
        .bind("CostoGravado", l.costoGravado)
        .bind("CostoIva", l.costoIva)
        .bind("CostoExcluido", l.costoExcluido)
        .bind("CostoExcento", l.costoExcento)
        .bind("IpoConsumo", l.ipoConsumo)
        .execute();
  }

  void totaliza(const char* documento, int numero, const char* sucursal = kSucursal) {
    // The procedure's four parameters are, in order, company, branch, document type and number.
    c.query("CALL totaliza_documentos(:Variable1, :Variable2, :Variable3, :Variable4)")
        .bind("Variable1", kEmpresa)
        .bind("Variable2", sucursal)
        .bind("Variable3", documento)
        .bind("Variable4", numero)
        .execute();
  }

  db::Row header(const char* documento, int numero, const char* sucursal = kSucursal) {
    return c.query("SELECT * FROM documentos_maestro WHERE Empresa = :E AND Sucursal = :S AND Documento = :D "
                   "AND Numero = :N")
        .bind("E", kEmpresa)
        .bind("S", sucursal)
        .bind("D", documento)
        .bind("N", numero)
        .one();
  }

  // Only the listed columns are checked; the others are not asserted.
  void expectAmounts(const db::Row& h, std::initializer_list<std::pair<const char*, double>> expected) {
    for (auto [column, value] : expected) EXPECT_DOUBLE_EQ(h.number(column), value) << column;
  }
};

}  // namespace

// The per-unit cost fields are multiplied by quantity. CostoGravado is 2 x 5,000 + 3 x 1,000 =
// 13,000 and CostoIva is 2 x 950 + 3 x 50 = 2,050. CostoExcluido is 4 x 600 = 2,400, and
// CostoExcento is 1.5 x 300 = 450. Descuento counts the price-inclusive reduction per unit: 2 x
// 1,190 + 4 x 50 = 2,580.
TEST_F(TotalizaDocumentosTest, SplitsEachVatClassAndSumsCostAndProfit) {
  addHeader("FV", 1);
  // 19 %: 2 x 10,710 (10 % off 11,900) = 21,420 = 18,000 + 3,420 VAT; cost 5,950 = 5,000 + 950.
  addLine("FV", 1, {"19", 11900, 10, 10710, 2, 5950, 5000, 950});
  // 5 %: 3 x 2,100 = 6,300 = 6,000 + 300 VAT; cost 1,050 = 1,000 + 50.
  addLine("FV", 1, {"5", 2100, 0, 2100, 3, 1050, 1000, 50});
  // Excluido: 4 x 950 (5 % off 1,000) = 3,800; cost 600.
  addLine("FV", 1, {"Excluido", 1000, 5, 950, 4, 600, 0, 0, 600});
  // Excento: 1.5 x 500 = 750; cost 300.
  addLine("FV", 1, {"Excento", 500, 0, 500, 1.5, 300, 0, 0, 0, 300});
  totaliza("FV", 1);

  // Sales before VAT 18,000 + 6,000 + 3,800 + 750 = 28,550; cost before VAT
  // 17,900 - 2,050 = 15,850; profit 12,700, 44.48 % of the sales.
  expectAmounts(header("FV", 1), {{"SubTotal", 28550},
                                  {"Iva", 3720},
                                  {"Excento", 750},
                                  {"Excluido", 3800},
                                  {"Descuento", 2 * 1190 + 4 * 50},
                                  {"Total", 32270},
                                  {"CostoGravado", 13000},
                                  {"CostoIva", 2050},
                                  {"CostoExcluido", 2400},
                                  {"CostoExcento", 450},
                                  {"CostoTotal", 17900},
                                  {"ValorUtilidad", 12700},
                                  {"PorcentajeUtilidad", 44.48}});
}

// A printed invoice whose subtotal and VAT did not add up to its total by a cent.
TEST_F(TotalizaDocumentosTest, RoundsHalfCentsUpAndSubTotalPlusVatIsTheTotal) {
  struct Case {
    double precio, subTotal, iva, total;
  };
  // 1.5 units at 19 % leave half cents: 1.5 x 1,000.33 = 1,500.495 = 1,260.9201... + 239.57...
  int numero = 0;
  // In the first case the total 1,500.495 rounds up to 1,500.50 and the base 1,500.495 / 1.19
  // rounds to 1,260.92. The expected Iva is then 1,500.50 - 1,260.92 = 239.58, not a separately
  // rounded 239.57. In every case Iva is Total minus SubTotal.
  for (Case k : {Case{1000.33, 1260.92, 239.58, 1500.50}, {1000.35, 1260.95, 239.58, 1500.53},
                 {1000.05, 1260.57, 239.51, 1500.08}, {1000.00, 1260.50, 239.50, 1500.00}}) {
    addHeader("FV", ++numero);
    addLine("FV", numero, {"19", k.precio, 0, k.precio, 1.5, 0});
    totaliza("FV", numero);
    db::Row h = header("FV", numero);
    EXPECT_DOUBLE_EQ(h.number("SubTotal"), k.subTotal) << k.precio;
    EXPECT_DOUBLE_EQ(h.number("Iva"), k.iva) << k.precio;
    EXPECT_DOUBLE_EQ(h.number("Total"), k.total) << k.precio;
  }
}

// A company under the simplified regime writes "0"; an empty class is read the same way.
TEST_F(TotalizaDocumentosTest, ZeroRateLinesAreAllBaseAndConsumptionTaxIsSummedApart) {
  addHeader("FV", 1);
  // Two units at 1,000 with 50 of consumption tax each give IpoConsumo 100. That tax is not added
  // to Total, and the cost is 2 x 700 = 1,400, leaving 2,300 - 1,400 = 900 of profit.
  addLine("FV", 1, {"0", 1000, 0, 1000, 2, 700, 700, 0, 0, 0, 50});
  addLine("FV", 1, {"", 300, 0, 300, 1, 0});
  totaliza("FV", 1);
  expectAmounts(header("FV", 1), {{"SubTotal", 2300},
                                  {"Iva", 0},
                                  {"Total", 2300},
                                  {"IpoConsumo", 100},
                                  {"CostoTotal", 1400},
                                  {"ValorUtilidad", 900}});
}

TEST_F(TotalizaDocumentosTest, ADocumentWithoutLinesGetsZeros) {
  addHeader("FV", 1);
  totaliza("FV", 1);
  db::Row h = header("FV", 1);
  // Every preset 777 must become 0, PorcentajeUtilidad included, although there are no sales to
  // divide by.
  for (const char* a : kAmounts) EXPECT_DOUBLE_EQ(h.number(a), 0) << a;
}

TEST_F(TotalizaDocumentosTest, OnlyThatDocumentsHeaderChanges) {
  // Same number in another type, branch and number: each keeps its own lines and totals.
  addHeader("FV", 1);
  addHeader("RV", 1);
  addHeader("FV", 1, "Norte");
  addHeader("FV", 2);
  addLine("FV", 1, {"Excluido", 100, 0, 100, 1, 0});
  for (auto [doc, num, suc] : {std::tuple{"RV", 1, kSucursal}, {"FV", 1, "Norte"}, {"FV", 2, kSucursal}})
    addLine(doc, num, {"Excluido", 5000, 0, 5000, 1, 0}, suc);
  // Only the header matching all four keys is rewritten: its single line gives 100. The other
  // three, each with a 5,000 line, keep 777.
  totaliza("FV", 1);
  EXPECT_DOUBLE_EQ(header("FV", 1).number("Total"), 100);
  for (auto [doc, num, suc] : {std::tuple{"RV", 1, kSucursal}, {"FV", 1, "Norte"}, {"FV", 2, kSucursal}}) {
    db::Row h = header(doc, num, suc);
    for (const char* a : kAmounts) EXPECT_DOUBLE_EQ(h.number(a), 777) << doc << num << suc << " " << a;
  }
}
