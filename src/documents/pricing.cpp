/*
 * Works out the entry strip's prices and reads and writes its number boxes. unitPrice and
 * bulkPrice both choose a price column through tariffColumn and round through cents; unitPrice
 * also adds the VAT rate that vatRate reads from the product's class. boxAmount and boxQuantity
 * parse with common's readers and then pass through withinLimit, which refuses any figure beyond
 * rulesOptions().maxAmount. boxNumber writes a value back in the boxes' form, with dot-grouped
 * thousands and a decimal comma.
 */
#include "documents/pricing.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/amount_box.h"
#include "documents/document_transaction.h"
#include "documents/document_types.h"

namespace documents {

namespace {
// Rounds to cents by scaling to hundredths, so 107.0999999 becomes 10709.99999, which rounds to
// 10710 and gives 107.1.
double cents(double value) { return std::round(value * 100) / 100; }

double tariffColumn(std::string_view tarifa, const ProductPrices& p) {
  if (tarifa == "Precio crédito") return p.precioCredito;
  if (tarifa == "Precio mayorísta") return p.precioMayorista;
  // "Precio por escala", "Precio público" and any unknown tariff all read the public price.
  return p.precioPublico;
}
}  // namespace

std::optional<double> vatRate(std::string_view iva) {
  double rate = 0;
  // The number must take up the whole text. "19" gives 19, while "19%" stops at '%' and "Excluido"
  // fails, so both give nullopt.
  auto [end, error] = std::from_chars(iva.data(), iva.data() + iva.size(), rate);
  if (iva.empty() || error != std::errc() || end != iva.data() + iva.size()) return std::nullopt;
  return rate;
}

double unitPrice(std::string_view codigo, std::string_view tarifa, std::string_view modoIva,
                 const ProductPrices& product) {
  // Purchases take the cost whatever the tariff or VAT mode.
  if (!documentType(codigo).venta) return product.costo;
  double base = tariffColumn(tarifa, product);
  auto rate = vatRate(product.iva);
  if (codigo == "RV" || modoIva != "Mas IVA" || !rate) return base;
  // For example, a base of 100 at class "19" gives 100 * 119 / 100 = 119.
  return cents(base * (100 + *rate) / 100);
}

double bulkPrice(std::string_view tarifa, double porcentaje, const ProductPrices& product) {
  if (tarifa != "Porcentaje sobre el costo") return tariffColumn(tarifa, product);
  // The negated test also catches a negative or NaN cost. Otherwise a percentage of 30 on a cost
  // of 200 gives 130 * 200 / 100 = 260.
  if (!(product.costo > 0)) return product.precioPublico;
  return cents((porcentaje + 100) * product.costo / 100);
}

std::string vatBox(std::string_view productIva, std::string_view regimenTributario) {
  return regimenTributario == "Regimen simplificado" ? "0" : std::string(productIva);
}

std::string_view tariffOf(std::string_view tarifaTercero) {
  for (std::string_view t : kTarifas)
    if (t == tarifaTercero) return t;
  return kTarifas[0];
}

Discounted discounted(double precio, double descuento) {
  // A discount of 0, a negative one or NaN is reported as 0, and the price passes through
  // unchanged.
  if (!(descuento > 0)) return {0, precio};
  return {descuento, cents(precio - precio * descuento / 100)};
}

bool hasSignificantDigit(std::string_view text) { return text.find_first_of("123456789") != std::string_view::npos; }

namespace {
// Beyond the limit a figure would fail in the database rather than mean anything.
std::optional<double> withinLimit(std::optional<double> value) {
  // fabs makes negative figures beyond the limit fail too. A nullopt from parsing passes through
  // as it is.
  if (value && std::fabs(*value) > rulesOptions().maxAmount) return std::nullopt;
  return value;
}
}  // namespace

std::optional<double> boxAmount(std::string_view text) { return withinLimit(common::parseAmount(text)); }

std::optional<double> boxQuantity(std::string_view text) { return withinLimit(common::parseQuantity(text)); }

std::string boxNumber(double value) {
  if (value == 0) return {};
  char buffer[64];
  // The sign is added back at the end, so the grouping loop only ever sees digits. For example,
  // -1234567.5 is printed as "1234567.5000", the zeros are trimmed to "5", dots go before indexes
  // 1 and 4, and the result is "-1.234.567,5".
  std::snprintf(buffer, sizeof buffer, "%.4f", std::fabs(value));
  std::string digits(buffer);
  std::string whole = digits.substr(0, digits.find('.'));
  std::string decimals = digits.substr(digits.find('.') + 1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += '.';
    grouped += whole[i];
  }
  return (value < 0 ? "-" : "") + grouped + (decimals.empty() ? "" : "," + decimals);
}

}  // namespace documents
