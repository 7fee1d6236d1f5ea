/*
 * Checks the pricing functions of documents/pricing.h directly, with no screen or database. They
 * cover the unit price by document code, tariff and VAT mode, bulk-selection prices, the VAT box
 * under each tax regime, discounts, and the reading and writing of the numbers shown in the
 * editor's boxes.
 */
#include <gtest/gtest.h>

#include "documents/pricing.h"

namespace {

using documents::ProductPrices;

TEST(EditorPricing, UnitPriceFollowsTypeTariffAndVatMode) {
  struct Case {
    const char* codigo;
    const char* tarifa;
    const char* modo;
    ProductPrices producto;
    double precio;
  };
  const ProductPrices iva19{.precioPublico = 200, .precioCredito = 100, .precioMayorista = 80, .costo = 50, .iva = "19"};
  const ProductPrices excluido{.precioPublico = 200, .precioCredito = 100, .precioMayorista = 80, .costo = 50,
                               .iva = "Excluido"};
  // Under "Mas IVA", FV, CT and PD add the rate 19 (100 → 119, 80 → 95.2, 200 → 238). RV and
  // "Incluido" leave the price as it is, an excluded product gets no VAT, and FC and OC take the
  // cost 50 whatever the tariff.
  for (const Case& c : {Case{"FV", "Precio crédito", "Mas IVA", iva19, 119},
                        Case{"RV", "Precio crédito", "Mas IVA", iva19, 100},  // VAT mode not applied
                        Case{"FV", "Precio crédito", "Incluido", iva19, 100},
                        Case{"CT", "Precio mayorísta", "Mas IVA", iva19, 95.2},
                        Case{"PD", "Precio por escala", "Mas IVA", iva19, 238},  // reads the public price
                        Case{"FV", "Precio público", "Mas IVA", excluido, 200},
                        Case{"FV", "Precio crédito", "Mas IVA", excluido, 100},
                        Case{"FC", "Precio público", "Mas IVA", iva19, 50},  // purchases take the cost
                        Case{"OC", "", "Incluido", excluido, 50}}) {
    // The streamed fields name the failing case.
    EXPECT_DOUBLE_EQ(documents::unitPrice(c.codigo, c.tarifa, c.modo, c.producto), c.precio)
        << c.codigo << " " << c.tarifa << " " << c.modo << " " << c.producto.iva;
  }
}

TEST(EditorPricing, ABulkSelectionPricesByCostPercentageOrByAPriceColumn) {
  const ProductPrices p{.precioPublico = 200, .precioCredito = 100, .precioMayorista = 80, .costo = 50, .iva = "19"};
  EXPECT_DOUBLE_EQ(documents::bulkPrice("Porcentaje sobre el costo", 20, p), 60);
  // With a zero cost the expected figure is the public price 200, not 20% over nothing.
  EXPECT_DOUBLE_EQ(documents::bulkPrice("Porcentaje sobre el costo", 20, {.precioPublico = 200}), 200);  // no cost
  EXPECT_DOUBLE_EQ(documents::bulkPrice("Precio mayorísta", 0, p), 80);
  EXPECT_DOUBLE_EQ(documents::bulkPrice("Precio público", 0, p), 200);
}

TEST(EditorPricing, VatBoxShowsZeroUnderTheSimplifiedRegime) {
  EXPECT_EQ(documents::vatBox("19", "Regimen simplificado"), "0");
  EXPECT_EQ(documents::vatBox("Excluido", "Regimen simplificado"), "0");
  EXPECT_EQ(documents::vatBox("19", "Regimen comun"), "19");
  EXPECT_EQ(documents::vatBox("Excento", ""), "Excento");
}

TEST(EditorPricing, DiscountsAndTheNumbersTheBoxesTake) {
  auto d = documents::discounted(200, 10);
  EXPECT_DOUBLE_EQ(d.descuento, 10);
  EXPECT_DOUBLE_EQ(d.precioConDescuento, 180);
  // "0,5" reads as 0.5 with a decimal comma, and 200 less 0.5% is 199.
  d = documents::discounted(200, *documents::boxAmount("0,5"));
  EXPECT_DOUBLE_EQ(d.descuento, 0.5);
  EXPECT_DOUBLE_EQ(d.precioConDescuento, 199);
  d = documents::discounted(200, *documents::boxAmount("0"));
  EXPECT_DOUBLE_EQ(d.descuento, 0);
  EXPECT_DOUBLE_EQ(d.precioConDescuento, 200);

  EXPECT_DOUBLE_EQ(*documents::boxQuantity("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(*documents::boxQuantity("1,5"), 1.5);
  // Dots group thousands, a comma marks decimals, and "$" and "%" are dropped.
  EXPECT_DOUBLE_EQ(*documents::boxAmount("$1.500,50"), 1500.5);
  EXPECT_DOUBLE_EQ(*documents::boxAmount("10%"), 10);
  EXPECT_FALSE(documents::boxAmount("diez"));
  // A second separator or a letter makes the quantity unreadable.
  EXPECT_FALSE(documents::boxQuantity("1.5.2x"));

  // Only a digit from 1 to 9 counts. Zeros, symbols and empty text do not.
  for (auto [text, significant] : {std::pair{"0", false}, {"$0,00", false}, {"0%", false}, {"0,5", true}, {"", false}})
    EXPECT_EQ(documents::hasSignificantDigit(text), significant) << text;
  // Zero is written as empty text. Other values get dots between thousands, a decimal comma and no
  // trailing zeros.
  for (auto [value, text] : {std::pair{0.0, ""}, {119.0, "119"}, {1234.5, "1.234,5"}, {1234567.125, "1.234.567,125"},
                             {0.5, "0,5"}})
    EXPECT_EQ(documents::boxNumber(value), text) << value;
}

TEST(EditorPricing, ATariffOfTheThirdPartyOrThePublicPrice) {
  // Empty or unknown tariffs fall back to the public price.
  EXPECT_EQ(documents::tariffOf(""), "Precio público");
  EXPECT_EQ(documents::tariffOf("Precio mayorísta"), "Precio mayorísta");
  EXPECT_EQ(documents::tariffOf("Precio por escala"), "Precio por escala");
  EXPECT_EQ(documents::tariffOf("otra"), "Precio público");
}

}  // namespace
