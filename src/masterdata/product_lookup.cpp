/*
 * Resolves a typed code by running the kPasos queries in order and stopping at the first one that
 * returns a row. Each query yields the product's columns plus the same four extra-code columns.
 */
#include "masterdata/product_lookup.h"

#include <array>
#include <utility>

namespace masterdata {

namespace {
// Each statement is answered by a unique index of its own.
constexpr const char* kSinCodigo = ", NULL AS Codigo, NULL AS Unico, NULL AS Entrada, NULL AS Salida FROM productos p ";
// The NULL columns give the first three queries the same extra columns as the join. Callers can
// therefore read Codigo or Unico the same way whichever query matched.
const std::array<std::pair<MatchedBy, std::string>, 4> kPasos = {{
    {MatchedBy::Plu, std::string("SELECT p.*") + kSinCodigo + "WHERE p.Plu = :Codigo"},
    {MatchedBy::CodigoBarras, std::string("SELECT p.*") + kSinCodigo + "WHERE p.CodigoBarras = :Codigo"},
    {MatchedBy::Referencia, std::string("SELECT p.*") + kSinCodigo + "WHERE p.Referencia = :Codigo"},
    {MatchedBy::Codigo, "SELECT p.*, o.Codigo, o.Unico, o.Entrada, o.Salida FROM productos_codigos o "
                        "JOIN productos p ON (p.Plu = o.Plu) WHERE o.Codigo = :Codigo"},
}};
}  // namespace

std::optional<ProductMatch> lookupProduct(db::Connection& c, std::string_view code) {
  if (code.empty()) return std::nullopt;
  for (const auto& [by, sql] : kPasos)
    if (auto row = c.query(sql).bind("Codigo", code).optional()) return ProductMatch{std::move(*row), by};
  return std::nullopt;
}

}  // namespace masterdata
