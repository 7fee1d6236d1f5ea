// demo/catalogue.h — a realistic product catalogue for demonstrations and benchmarks.
//
//   db::Lease c = pool.borrow(database);
//   demo::ProductsAdded added = demo::addProducts(*c, 100000, 7);
//
// Products get PLUs numbered after the highest numeric PLU already stored, so calls add up.
// Their quantities fill the quantity column of every warehouse in bodegas, with Stock equal
// to their sum: written straight into those columns, or, given opening entries, registered as
// one "Inventario inicial" entry per warehouse from which the columns are made (see
// demo/opening_stock.h). About one product in fifty is a kit (rows in componentes, made of
// stock-tracked products, no stock of its own, its cost the sum of its components'), one in
// fifty is serial-numbered (one productos_codigos row with Unico = 1 per unit on hand), and a
// few carry an alternative bar code. The same seed on the same database gives the same rows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "demo/opening_stock.h"

namespace demo {

struct ProductsAdded {
  std::size_t products = 0;
  std::size_t kits = 0;
  std::size_t components = 0;   // rows of componentes
  std::size_t serialUnits = 0;  // rows of productos_codigos with Unico = 1
  std::size_t extraCodes = 0;   // alternative bar codes (Unico = 0)
  std::string firstPlu, lastPlu;
  std::vector<std::int64_t> openingEntries;  // numbers of the entries registered
};

// All rows in one transaction of the connection: everything or nothing. Throws db::Error.
ProductsAdded addProducts(db::Connection& c, std::size_t count, std::uint64_t seed,
                          const std::optional<OpeningEntries>& entries = std::nullopt);

}  // namespace demo
