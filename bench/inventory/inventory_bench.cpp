// Inventory reports on a catalogue of 10,000 products and a history of 1,000,000 movement
// lines (entries, exits, adjustments, transfers, invoices), wall clock: the kardex of one
// product, the kardex of every product with its running balance, and the reconstruction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "common/session_context.h"
#include "common/site.h"
#include "demo/catalogue.h"
#include "inventory/kardex.h"
#include "inventory/reconstruction.h"
#include "masterdata/warehouses.h"
#include "support/test_database.h"

namespace {

constexpr std::size_t kProducts = 10000;
// Each header gets ten detail lines, so headers = lines / 10, e.g. 300,000 entry lines make 30,000
// headers.
constexpr int kLinesPerDocument = 10;

// One company with 10,000 products, two warehouses and a bulk-inserted movement history, built on
// first use and shared by all three benchmarks.
struct History {
  vq::test::CompanyDatabase company;
  common::SessionContext ctx;
  std::string plu;  // the product of the single-product kardex
  // Sum of all detail rows inserted: 300,000 + 300,000 + 50,000 + 100,000 + 100,000 + 150,000 =
  // 1,000,000.
  std::size_t lines = 0;

  History() {
    db::Connection& c = company.connection();
    auto site = std::make_shared<common::Site>();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    ctx.site = site;
    ctx.vBaseDeDatos = company.name();
    c.query("INSERT INTO empresas (TipoIdentificacion, NumeroIdentificacion, RazonSocial, CorreoElectronico) "
            "VALUES ('Nit', '900100', 'Bench', 'bench@empresa.co')")
        .execute();
    ctx.qEmpresa = c.query("SELECT * FROM empresas").one();
    ctx.qSucursal = c.query("SELECT 'Principal' AS Nombre").one();
    for (const char* bodega : {"Principal", "Norte"}) masterdata::createWarehouse(ctx, bodega, "Bench");
    demo::addProducts(c, kProducts, 7);
    // Numbers the products 0 to N-1 in Id order, so the detail inserts can pick a product by a
    // computed index through a join.
    c.query("CREATE TABLE bench_plus (n INT PRIMARY KEY, Plu VARCHAR(20)) "
            "SELECT ROW_NUMBER() OVER (ORDER BY Id) - 1 AS n, Plu FROM productos")
        .execute();
    // The elapsed time covers only the history inserts and is printed to stderr, outside any
    // benchmark.
    auto start = std::chrono::steady_clock::now();
    fill("entradas", "Bodega", "Cantidad", 300000);
    fill("salidas", "Bodega", "Cantidad", 300000);
    fill("ajustes", "Bodega", "CantidadAjustada", 50000);
    fill("traslados", "BodegaOrigen", "Cantidad", 100000);
    documents("FC", 100000);
    documents("FV", 150000);
    // A fixed index, so the single-product kardex measures the same product on every run.
    plu = c.query("SELECT Plu FROM bench_plus WHERE n = 4321").one().text("Plu");
    std::cerr << "history of " << lines << " movement lines made in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
  }

  // Headers of kLinesPerDocument lines each, dated over five years, lines cycling the catalogue.
  void headers(const std::string& table, const std::string& documento, int count) {
    // Movement tables are called with an empty documento and get no Documento column; the
    // documents table gets the type written into each header.
    std::string cols = documento.empty() ? "" : "Documento, ";
    std::string vals = documento.empty() ? "" : "'" + documento + "', ";
    // One header per row of the seq_1_to_count sequence; the date advances a day per header and
    // wraps every 1800 headers, and the time advances 7 seconds per header, wrapping at 86,400.
    company.connection()
        .query("INSERT INTO " + table + " (Empresa, Sucursal, " + cols +
               "Numero, Estado, Fecha, Hora) SELECT 'Bench', 'Principal', " + vals +
               "seq, 'Registrada', DATE_ADD('2020-01-01', INTERVAL seq MOD 1800 DAY), SEC_TO_TIME(seq * 7 MOD 86400) "
               "FROM seq_1_to_" + std::to_string(count))
        .execute();
  }

  void fill(const std::string& kind, const std::string& bodega, const std::string& cantidad, int count) {
    headers(kind + "_maestro", "", count / kLinesPerDocument);
    // Only transfers carry a second warehouse: BodegaOrigen gets Principal and BodegaDestino gets
    // Norte.
    std::string extra = bodega == "BodegaOrigen" ? ", BodegaDestino" : "";
    std::string extraValue = bodega == "BodegaOrigen" ? ", 'Norte'" : "";
    company.connection()
        .query("INSERT INTO " + kind + "_detalle (Empresa, Sucursal, Numero, Codigo, Plu, " + bodega + extra + ", " +
               cantidad + ", Costo) SELECT 'Bench', 'Principal', 1 + s.seq DIV " + std::to_string(kLinesPerDocument) +
               ", p.Plu, p.Plu, 'Principal'" + extraValue +
               ", 1 + s.seq MOD 5, 100 FROM seq_0_to_" + std::to_string(count - 1) +
               " s JOIN bench_plus p ON p.n = (s.seq * 7919) MOD " + std::to_string(kProducts))
        .execute();
    lines += static_cast<std::size_t>(count);
  }

  void documents(const std::string& documento, int count) {
    headers("documentos_maestro", documento, count / kLinesPerDocument);
    // Same layout for invoices, with quantity 1 to 3 and product index (s * 104729) MOD 10000,
    // e.g. s = 1 gives 4729.
    company.connection()
        .query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Bodega, Cantidad, "
               "Costo) SELECT 'Bench', 'Principal', '" + documento + "', 1 + s.seq DIV " +
               std::to_string(kLinesPerDocument) + ", p.Plu, p.Plu, 'Principal', 1 + s.seq MOD 3, 100 FROM seq_0_to_" +
               std::to_string(count - 1) + " s JOIN bench_plus p ON p.n = (s.seq * 104729) MOD " +
               std::to_string(kProducts))
        .execute();
    lines += static_cast<std::size_t>(count);
  }

  // The work table names handed to each kardex build; every iteration reuses the same three.
  inventory::kardex::Tables tables() {
    return {db::Identifier::checked("b_seleccion"), db::Identifier::checked("b_inicial"),
            db::Identifier::checked("b_stock")};
  }
};

History& history() {
  static History instance;
  return instance;
}

// " name 1.23s": where a run spends its time, shown once per benchmark.
template <class F>
std::string timed(const std::string& name, F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  char buf[32];
  std::snprintf(buf, sizeof buf, " %.2fs", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return " " + name + buf;
}

// Each iteration runs a full build, timing every step and the row read separately, then calls drop
// before the next Build reuses the table names.
void kardex(benchmark::State& state, const std::string& codigo, inventory::kardex::Saldos saldos) {
  History& h = history();
  db::Connection& c = h.company.connection();
  std::size_t rows = 0;
  bool shown = false;
  for (auto _ : state) {
    inventory::kardex::Build build(h.tables(),
                                   {.producto = {codigo, "Todos"}, .bodega = "Todas", .desde = "2022-01-01",
                                    .hasta = "2024-12-31", .saldos = saldos},
                                   {});
    std::string times;
    for (const auto& step : build.steps()) times += timed(step.nombre, [&] { step.run(c); });
    times += timed("rows", [&] { rows = build.rows(c).rows.size(); });
    build.drop(c);
    // Only the first iteration's step times are printed.
    if (!shown) std::cerr << codigo << ":" << times << "\n";
    shown = true;
  }
  // The row count reported is that of the last iteration.
  state.counters["rows"] = static_cast<double>(rows);
}

void KardexOneProduct(benchmark::State& state) {
  kardex(state, history().plu, inventory::kardex::Saldos::PorTransaccion);
}
// Five iterations for one product, two for the whole catalogue.
BENCHMARK(KardexOneProduct)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void KardexAllProducts(benchmark::State& state) { kardex(state, "Todos", inventory::kardex::Saldos::PorTransaccion); }
BENCHMARK(KardexAllProducts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void ReconstructAllProducts(benchmark::State& state) {
  History& h = history();
  // Its own b_r work tables, apart from the kardex names, over every product and every brand.
  inventory::ReconstructionScope scope{{"Todos", "Todos"},
                                       "",
                                       db::Identifier::checked("b_rseleccion"),
                                       db::Identifier::checked("b_rmovimientos"),
                                       db::Identifier::checked("b_rbodegas"),
                                       db::Identifier::checked("b_rmarcas")};
  for (auto _ : state)
    if (inventory::reconstruct(h.company.connection(), scope) != inventory::Reconstruction::Done)
      return state.SkipWithError("another reconstruction was running");
}
BENCHMARK(ReconstructAllProducts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
