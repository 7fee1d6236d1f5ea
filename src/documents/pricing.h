// documents/pricing.h — the numbers of the editor's entry strip: the unit price by document
// type, tariff and VAT mode, the VAT box, the discount rules and how the boxes show and read
// amounts. Pure functions: no session, no database.
//
//   double p = documents::unitPrice("FV", "Precio crédito", "Mas IVA", precios);   // 119
//   documents::Discounted d = documents::discounted(p, 10);                        // {10, 107.1}
//   editPrecio.setText("$" + documents::boxNumber(p));                             // "$119"
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace documents {

// The tariff items of the editor's "Tarifa:" box, in order.
inline constexpr std::string_view kTarifas[] = {"Precio público", "Precio crédito", "Precio mayorísta",
                                                 "Precio por escala"};

// The price columns of a productos row and its VAT class ("19", "Excluido", "Excento").
struct ProductPrices {
  double precioPublico = 0;
  double precioCredito = 0;
  double precioMayorista = 0;
  double costo = 0;
  std::string iva;
};

// Unit price P, VAT included: purchases take the cost; sales the tariff's column ("Precio
// por escala" reads the public price), with the VAT added when the company's mode is
// "Mas IVA" and the class is a rate, except on a sales delivery note.
double unitPrice(std::string_view codigo, std::string_view tarifa, std::string_view modoIva,
                 const ProductPrices& product);

// The price of a line added by the product lookup's bulk selection: the cost plus the
// percentage for "Porcentaje sobre el costo" (the public price when the cost is 0), else
// the chosen price column.
double bulkPrice(std::string_view tarifa, double porcentaje, const ProductPrices& product);

// The VAT class a rate names, as a number; nullopt for "Excluido", "Excento" or no number.
std::optional<double> vatRate(std::string_view iva);

// The VAT box: the product's class, or "0" for a company under "Regimen simplificado".
std::string vatBox(std::string_view productIva, std::string_view regimenTributario);

// The tariff a third party's Tarifa selects; an empty or unknown one is the public price.
std::string_view tariffOf(std::string_view tarifaTercero);

struct Discounted {
  double descuento = 0;           // D, percent
  double precioConDescuento = 0;  // PcD
};
// D and PcD for a unit price; a discount that is not above 0 leaves the price as it is.
Discounted discounted(double precio, double descuento);

// Whether a box holds one of the digits 1 to 9: boxes without one count as empty or zero.
bool hasSignificantDigit(std::string_view text);

// A price or discount box's number: "$1.500,50", "10%", "0,5"; nullopt for other text.
std::optional<double> boxAmount(std::string_view text);
// A quantity box's number: a typed "." is a decimal comma ("1.5" is 1,5).
std::optional<double> boxQuantity(std::string_view text);
// The boxes' form: thousands grouped, up to four decimals, none when whole, "" for zero.
std::string boxNumber(double value);

}  // namespace documents
