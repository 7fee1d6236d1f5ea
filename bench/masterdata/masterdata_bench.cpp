// A catalogue of 100,000 products in three warehouses: the product list's first window, the
// lookup of one typed code of each kind, and a warehouse created and removed again (its
// quantity column added to and dropped from every product). Server time, wall clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/query_source.h"
#include "common/session_context.h"
#include "common/site.h"
#include "demo/catalogue.h"
#include "masterdata/product_lookup.h"
#include "masterdata/warehouses.h"
#include "support/test_database.h"

namespace {

constexpr std::size_t kProducts = 100000;
constexpr std::size_t kWindow = 40;  // rows a list shows at once

struct Catalogue {
  vq::test::CompanyDatabase company;
  common::SessionContext ctx;
  std::vector<std::string> codes[4];  // by kind: PLU, bar code, reference, extra code

  Catalogue() {
    auto site = std::make_shared<common::Site>();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    ctx.site = site;
    ctx.vBaseDeDatos = company.name();
    for (const char* bodega : {"Principal", "Norte", "Sur"}) masterdata::createWarehouse(ctx, bodega, "Bench");
    demo::addProducts(company.connection(), kProducts, 7);
    const char* queries[4] = {
        "SELECT Plu FROM productos ORDER BY RAND(1) LIMIT 100",
        "SELECT CodigoBarras FROM productos WHERE CodigoBarras IS NOT NULL ORDER BY RAND(1) LIMIT 100",
        "SELECT Referencia FROM productos WHERE Referencia IS NOT NULL ORDER BY RAND(1) LIMIT 100",
        "SELECT Codigo FROM productos_codigos ORDER BY RAND(1) LIMIT 100"};
    for (int kind = 0; kind < 4; ++kind)
      for (const db::Row& row : company.connection().query(queries[kind]).all())
        codes[kind].push_back(row[0].text());
  }
};

Catalogue& catalogue() {
  static Catalogue instance;
  return instance;
}

void ListFirstWindow(benchmark::State& state, const char* sortField) {
  Catalogue& cat = catalogue();
  for (auto _ : state) {
    // As the product list opens: the first window now, the full count on a later event.
    common::QuerySource source([&] { return cat.ctx.company(); }, "SELECT * FROM productos WHERE Id > 0", "Id",
                               {}, common::QuerySource::Count::Later);
    if (*sortField) source.sort({sortField, false});
    benchmark::DoNotOptimize(source.rows(0, kWindow));
  }
}
BENCHMARK_CAPTURE(ListFirstWindow, own_order, "")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ListFirstWindow, by_name, "Nombre")->Unit(benchmark::kMillisecond)->UseRealTime();

void LookupCode(benchmark::State& state) {
  Catalogue& cat = catalogue();
  const auto& codes = cat.codes[state.range(0)];
  if (codes.empty()) return state.SkipWithError("no codes of this kind in the catalogue");
  std::size_t i = 0;
  for (auto _ : state) {
    db::Lease c = cat.ctx.company();
    auto found = masterdata::lookupProduct(*c, codes[i++ % codes.size()]);
    if (!found) return state.SkipWithError("a stored code was not found");
  }
}
// 0 PLU, 1 bar code, 2 reference, 3 extra code
BENCHMARK(LookupCode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void CreateAndRemoveWarehouse(benchmark::State& state) {
  Catalogue& cat = catalogue();
  for (auto _ : state) {
    masterdata::createWarehouse(cat.ctx, "Temporal", "Bench");
    db::Lease c = cat.ctx.company();
    auto id = c->query("SELECT Id FROM bodegas WHERE Nombre = 'Temporal'").one()[0].integer();
    masterdata::deleteWarehouse(cat.ctx, id, "Temporal");
  }
}
BENCHMARK(CreateAndRemoveWarehouse)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
