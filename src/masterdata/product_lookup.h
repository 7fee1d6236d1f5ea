// masterdata/product_lookup.h — one typed code to one product, as the movement screens take
// a line's code: the product row with all its columns (warehouse quantities included) and
// the extra code's Codigo, Unico, Entrada and Salida.
//
//   auto found = masterdata::lookupProduct(*c, eCodigo.text());
//   if (!found) return ui::error(*this, "...");
//   double enBodega = found->row.number(bodega);
//   if (found->row.integer("Unico") == 1) ...   // a serial unit: only when typed as its code
//
// A code may name several products in different ways; the first kind that matches wins, in
// this order: PLU, bar code, reference, extra code. Only a match by extra code carries that
// code's columns; otherwise they are NULL, so a unit is never marked by its product's PLU.
#pragma once
#include <optional>
#include <string_view>

#include "db/connection.h"

namespace masterdata {

enum class MatchedBy { Plu, CodigoBarras, Referencia, Codigo };

struct ProductMatch {
  db::Row row;
  MatchedBy by;
};

// Nothing for an empty code or one no product answers to.
std::optional<ProductMatch> lookupProduct(db::Connection& c, std::string_view code);

}  // namespace masterdata
