/*
 * Checks lookupProduct, which finds one product by a typed code. It tries the PLU, then the bar
 * code, then the reference, then the extra codes, and reports which kind matched. The fixture
 * builds one company database whose products share codes on purpose. It also adds a Norte
 * warehouse column, so the returned row can be seen to carry stock columns.
 */
#include <gtest/gtest.h>

#include "masterdata/product_lookup.h"
#include "support/test_database.h"

namespace {

class ProductLookupTest : public ::testing::Test {
 protected:
  ProductLookupTest() {
    // "555" names four products, each in another way.
    db().runScript(
        "ALTER TABLE productos ADD COLUMN Norte DOUBLE(100,2) DEFAULT 0;"
        "INSERT INTO productos (Plu, CodigoBarras, Referencia, Nombre, Norte) VALUES "
        "('555', NULL, NULL, 'Por PLU', 1), ('A2', '555', NULL, 'Por barras', 2), "
        "('A3', NULL, '555', 'Por referencia', 3), ('A4', NULL, 'R4', 'Por codigo', 4), "
        "('A5', '7700000001238', 'R5', 'Solo barras', 5);"
        "INSERT INTO productos_codigos (Plu, Codigo, Unico, Entrada, Salida) VALUES "
        "('A4', '555x', 1, 'EP-1', ''), ('555', 'SER-1', 1, 'EP-2', ''), ('A2', 'R5', 0, '', '');");
  }
  db::Connection& db() { return company.connection(); }
  vq::test::CompanyDatabase company;
};

TEST_F(ProductLookupTest, TheFirstKindOfCodeThatMatchesWins) {
  struct Case {
    std::string code, nombre;
    masterdata::MatchedBy by;
  };
  // A product looked up by PLU while another has it as bar code, reference or extra code.
  db().query("INSERT INTO productos_codigos (Plu, Codigo) VALUES ('A4', '555')").execute();
  db().query("UPDATE productos SET Referencia = 'A2' WHERE Plu = 'A4'").execute();
  // A2 is a PLU and also A4's reference, and the PLU wins. R5 is A5's reference and A2's extra
  // code, and the reference wins. SER-1 is an extra code of product 555.
  for (const Case& c : {Case{"555", "Por PLU", masterdata::MatchedBy::Plu},
                        Case{"A2", "Por barras", masterdata::MatchedBy::Plu},
                        Case{"7700000001238", "Solo barras", masterdata::MatchedBy::CodigoBarras},
                        Case{"R5", "Solo barras", masterdata::MatchedBy::Referencia},
                        Case{"555x", "Por codigo", masterdata::MatchedBy::Codigo},
                        Case{"SER-1", "Por PLU", masterdata::MatchedBy::Codigo}}) {
    auto found = masterdata::lookupProduct(db(), c.code);
    ASSERT_TRUE(found) << c.code;
    EXPECT_EQ(found->row.text("Nombre"), c.nombre) << c.code;
    EXPECT_EQ(found->by, c.by) << c.code;
  }
  // Only whole codes match: "55" is part of 555 but finds nothing, and an empty code finds
  // nothing.
  for (const char* none : {"", "nada", "55"}) EXPECT_FALSE(masterdata::lookupProduct(db(), none)) << none;
}

TEST_F(ProductLookupTest, OnlyAMatchByExtraCodeCarriesThatCodesUnitMarks) {
  auto byPlu = masterdata::lookupProduct(db(), "555");
  ASSERT_TRUE(byPlu);
  // The product has the serial unit SER-1, but was asked for by its PLU: no unit to mark.
  for (const char* column : {"Codigo", "Unico", "Entrada", "Salida"}) EXPECT_TRUE(byPlu->row.isNull(column)) << column;
  EXPECT_EQ(byPlu->row.number("Norte"), 1);

  // Found by its extra code, the row carries that code's unit mark and entry movement, along with
  // the owning product's PLU and stock.
  auto byUnit = masterdata::lookupProduct(db(), "SER-1");
  ASSERT_TRUE(byUnit);
  EXPECT_EQ(byUnit->row.text("Codigo"), "SER-1");
  EXPECT_EQ(byUnit->row.integer("Unico"), 1);
  EXPECT_EQ(byUnit->row.text("Entrada"), "EP-2");
  EXPECT_EQ(byUnit->row.text("Plu"), "555");
  EXPECT_EQ(byUnit->row.number("Norte"), 1);
}

}  // namespace
