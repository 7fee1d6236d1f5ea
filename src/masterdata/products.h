// masterdata/products.h — the rules of the product catalogue shared by its screens: kinds and
// their flags, price arithmetic, uniqueness of the codes, whether a PLU is in use, and the
// writes of a product with their audit rows.
//
//   auto flags = masterdata::kindFlags("Servicio");          // MostrarPublico 1, ManejaStock 0
//   double precio = masterdata::priceFromMargin(costo, 30);  // 30 % over the cost
//   std::int64_t id = masterdata::saveProduct(ctx, 0, fields);
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/session_context.h"
#include "db/connection.h"

namespace masterdata {

struct KindFlags {
  int mostrarPublico;
  int manejaStock;
};
// The nine kinds, in the order the screens offer them.
const std::vector<std::string>& productKinds();
// Nothing for a text that is not one of the kinds.
std::optional<KindFlags> kindFlags(std::string_view tipo);

// Price arithmetic, rounded to cents. A margin over a zero cost has no value: nullopt, and
// the screens keep the margin they had.
double priceFromMargin(double costo, double margen);
std::optional<double> marginFromPrice(double costo, double precio);


// Whether another product (Id <> id) holds this value; column is "Plu", "CodigoBarras" or
// "Referencia" (anything else throws std::invalid_argument).
bool productValueTaken(db::Connection& c, std::string_view column, const std::string& value, std::int64_t id);

// Whether any stored row names the PLU: document and movement lines, codes, components,
// price scales, photos (not the QR image, which is drawn again from the bar code).
bool pluReferenced(db::Connection& c, const std::string& plu);

// The warehouses' quantity columns of productos, in the order the lists show them.
std::vector<std::string> warehouseColumns(db::Connection& c);

// Column name and value of a product row as the editor writes it.
using ProductFields = std::vector<std::pair<std::string, db::Value>>;

// Inserts (id 0) or updates the product with its audit row, in one transaction; returns its Id.
// A changed PLU takes its QR image along; callers refuse the change once pluReferenced().
std::int64_t saveProduct(const common::SessionContext& ctx, std::int64_t id, const ProductFields& fields);
// Deletes the product row with its audit row; its codes and photos stay.
void deleteProduct(const common::SessionContext& ctx, std::int64_t id);

}  // namespace masterdata
