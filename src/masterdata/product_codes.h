// masterdata/product_codes.h — a product's extra codes (productos_codigos): alternative bar
// codes and serial numbers of single units (Unico = 1). Entrada and Salida are written by the
// movements only.
//
//   std::string refusal = masterdata::addProductCode(*c, plu, codigo, false);
//   if (!refusal.empty()) return ui::error(*this, refusal);
#pragma once
#include <cstdint>
#include <string>

#include "db/connection.h"

namespace masterdata {

db::Table productCodes(db::Connection& c, const std::string& plu);

// Each returns why the change was refused (without "ERROR: "), empty when it was made. A code
// whose unit a movement has marked (Entrada or Salida) is neither changed nor removed.
std::string addProductCode(db::Connection& c, const std::string& plu, const std::string& codigo, bool unico);
// field is "Codigo" or "Unico" ("1"/"0"); the row must belong to plu.
std::string updateProductCode(db::Connection& c, const std::string& plu, std::int64_t id, const std::string& field,
                              const std::string& text);
std::string deleteProductCode(db::Connection& c, const std::string& plu, std::int64_t id);

}  // namespace masterdata
