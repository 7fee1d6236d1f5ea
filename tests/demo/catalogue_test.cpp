/*
 * Checks the NIT check-digit helpers against fixed numbers and malformed input, then seeds
 * products into test company databases through demo::addProducts. The fixture gives a database two
 * warehouses, Central and Sur. Each warehouse is a bodegas row plus a productos column of the same
 * name, and the fixture reads the catalogue back as pipe-joined text rows. The tests compare two
 * databases seeded alike, chain calls on one database, and check that warehouse columns, Stock and
 * opening-entry lines agree with each other.
 */
#include <gmock/gmock.h>

#include "db/identifier.h"
#include "demo/catalogue.h"
#include "demo/nit.h"
#include "support/test_database.h"

TEST(DemoNumbers, NitCheckDigitsMatchPublishedNumbers) {
  const std::pair<const char*, int> cases[] = {
      {"800197268", 4}, {"890903938", 8}, {"899999034", 1}, {"860034313", 7},  // as published
      {"4", 1}, {"0", 0}, {"1", 8},  // remainders 1 and 0 are the digit itself
  };
  // The digits are streamed after each expectation so that a failure names the input that broke.
  for (auto [digits, check] : cases) EXPECT_EQ(demo::nitCheckDigit(digits), check) << digits;
  // Empty input, a non-digit and a 16-digit string must all throw rather than return a digit.
  for (const char* bad : {"", "80019726a", "1234567890123456"})
    EXPECT_THROW(demo::nitCheckDigit(bad), std::invalid_argument) << bad;

  EXPECT_TRUE(demo::validNit("800197268-4"));
  // validNit needs digits, one hyphen and exactly the one right check digit, so a wrong digit, a
  // missing or doubled digit, or a missing body is rejected.
  for (const char* bad : {"800197268-5", "800197268", "800197268-", "-4", "80019726a-4", "800197268-44"})
    EXPECT_FALSE(demo::validNit(bad)) << bad;
}

class CatalogueTest : public testing::Test {
 protected:
  void addWarehouses(vq::test::CompanyDatabase& company) {
    for (const char* name : {"Central", "Sur"}) {
      // Each warehouse needs both a row and a DOUBLE column of its own name defaulting to 0,
      // because rows() and the stock checks read Central and Sur as columns of productos.
      company.connection().query("INSERT INTO bodegas (Nombre, Empresa) VALUES (:Nombre, 'X')").bind("Nombre", name).execute();
      // The name becomes a column identifier, so it goes through Identifier::checked and is quoted
      // instead of being pasted in raw.
      company.connection().runScript("ALTER TABLE productos ADD COLUMN " + db::Identifier::checked(name).quoted() +
                                     " DOUBLE(100,2) DEFAULT 0");
    }
  }
  static std::vector<std::string> rows(vq::test::CompanyDatabase& company) {
    std::vector<std::string> out;
    for (const db::Row& r : company.connection()
                                .query("SELECT Plu, Nombre, Tipo, Iva, Costo, PrecioPublico, Central, Sur, Stock "
                                       "FROM productos ORDER BY Id")
                                .all()) {
      std::string line;
      // Every column is joined with "|" so that two databases can be compared as plain vectors of
      // strings; ORDER BY Id fixes the row order.
      for (std::size_t i = 0; i < r.size(); ++i) line += r[i].text() + "|";
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(CatalogueTest, TheSameSeedGivesTheSameCatalogueAndCallsAddUp) {
  vq::test::CompanyDatabase a, b;
  addWarehouses(a);
  addWarehouses(b);
  // Equal seeds (5) and counts (300) on two fresh databases must give identical catalogues, row
  // for row.
  demo::ProductsAdded first = demo::addProducts(a.connection(), 300, 5);
  demo::addProducts(b.connection(), 300, 5);
  EXPECT_EQ(rows(a), rows(b));

  // A second call continues the numbering instead of clashing with the first.
  demo::ProductsAdded second = demo::addProducts(a.connection(), 300, 5);
  // PLUs are numeric strings: if the first call ended at "300", the second must start at 301.
  EXPECT_EQ(std::stoi(second.firstPlu), std::stoi(first.lastPlu) + 1);
  auto& c = a.connection();
  EXPECT_EQ(c.query("SELECT COUNT(*) FROM productos").one()[0].integer(), 600);
  // Stock must equal Central + Sur within 0.001 on every row, after both calls.
  EXPECT_EQ(c.query("SELECT COUNT(*) FROM productos WHERE ABS(Stock - (Central + Sur)) > 0.001").one()[0].integer(), 0);
  EXPECT_GT(c.query("SELECT COUNT(*) FROM productos WHERE Central > 0").one()[0].integer(), 0);
  EXPECT_GT(c.query("SELECT COUNT(*) FROM productos WHERE Sur > 0").one()[0].integer(), 0);
}

TEST_F(CatalogueTest, OpeningEntriesOfLaterCallsTakeTheNextNumbersAndMoveOnlyTheirOwnLines) {
  vq::test::CompanyDatabase company;
  addWarehouses(company);
  // The same entries value is used by both calls; only the seed changes, 3 and then 4.
  demo::OpeningEntries entries{"X", "Principal", {0, "77", "Ana"}, {2022, 12, 31}, {false, 8, 0, 0}};
  // Each call writes one opening entry per warehouse, so two warehouses give entries 1 and 2, and
  // the next call gives 3 and 4 instead of reusing numbers.
  EXPECT_THAT(demo::addProducts(company.connection(), 150, 3, entries).openingEntries, testing::ElementsAre(1, 2));
  EXPECT_THAT(demo::addProducts(company.connection(), 150, 4, entries).openingEntries, testing::ElementsAre(3, 4));
  auto& c = company.connection();
  for (const char* bodega : {"Central", "Sur"}) {
    std::string column = db::Identifier::checked(bodega).quoted();
    // Each warehouse column must equal the sum of that warehouse's entry lines; COALESCE makes a
    // product with no line compare against 0, so unexplained stock also fails.
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM productos p LEFT JOIN (SELECT Plu, SUM(Cantidad) AS q "
                      "FROM entradas_detalle WHERE Bodega = :Bodega GROUP BY Plu) e ON (e.Plu = p.Plu) "
                      "WHERE ABS(p." + column + " - COALESCE(e.q, 0)) > 0.001")
                  .bind("Bodega", bodega)
                  .one()[0]
                  .integer(),
              0)
        << bodega;
  }
  EXPECT_EQ(c.query("SELECT COUNT(*) FROM productos WHERE ABS(Stock - (Central + Sur)) > 0.001").one()[0].integer(), 0);
}

TEST_F(CatalogueTest, WithoutWarehousesNothingIsInStock) {
  vq::test::CompanyDatabase company;
  // With no warehouse columns there is nowhere to put stock, so no serial units are made and Stock
  // stays 0 on all 200 products.
  demo::ProductsAdded added = demo::addProducts(company.connection(), 200, 9);
  EXPECT_EQ(added.serialUnits, 0u);
  EXPECT_EQ(company.connection().query("SELECT COUNT(*) FROM productos WHERE Stock <> 0").one()[0].integer(), 0);
  EXPECT_EQ(company.connection().query("SELECT COUNT(*) FROM productos").one()[0].integer(), 200);
}
