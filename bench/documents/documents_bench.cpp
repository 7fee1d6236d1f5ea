// Document actions in process, server time, wall clock, on a catalogue of 10,000 products:
// a line added to an invoice against the same statements sent bare; the first and the 500th
// line of an invoice; saving, voiding and restoring, and converting a 50-line document.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/session_context.h"
#include "common/site.h"
#include "demo/catalogue.h"
#include "documents/lifecycle.h"
#include "documents/lines.h"
#include "inventory/stock.h"
#include "masterdata/warehouses.h"
#include "support/test_database.h"

namespace {

constexpr std::size_t kProducts = 10000;
constexpr int kSold = 20;  // products the clerks sell, over and over

// One company database shared by every benchmark here: a session context that reaches it through a
// site pool, and the PLUs of the products the drafts use.
struct Shop {
  vq::test::CompanyDatabase company;
  common::SessionContext ctx;
  std::vector<std::string> plus;

  Shop() {
    db::Connection& c = company.connection();
    auto site = std::make_shared<common::Site>();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    ctx.site = site;
    ctx.vBaseDeDatos = company.name();
    ctx.vPermisos = std::string(100, '1');
    ctx.vBodega = "Principal";
    c.query("INSERT INTO empresas (TipoIdentificacion, NumeroIdentificacion, RazonSocial, CorreoElectronico) "
            "VALUES ('Nit', '900100', 'Bench', 'bench@empresa.co')")
        .execute();
    ctx.qEmpresa = c.query("SELECT * FROM empresas").one();
    // The branch and user rows come from constant SELECTs, so no branch or user table has to be
    // filled.
    ctx.qSucursal = c.query("SELECT 'Principal' AS Nombre").one();
    ctx.qUsuario = c.query("SELECT '1001' AS NumeroIdentificacion, 'Cajero' AS Nombre").one();
    for (const char* bodega : {"Principal", "Norte"}) masterdata::createWarehouse(ctx, bodega, "Bench");
    demo::addProducts(c, kProducts, 7);
    // Only finished products that are parent of no row in componentes are taken, at most twenty by
    // Id; every line drafted below uses one of these codes.
    for (const db::Row& row : c.query("SELECT Plu FROM productos p WHERE Tipo = 'Producto terminado' AND NOT EXISTS "
                                      "(SELECT 1 FROM componentes WHERE Padre = p.Plu) ORDER BY Id LIMIT 20")
                                  .all())
      plus.push_back(row.text("Plu"));
  }

  // The code cycles through plus, so with twenty codes draft(25) uses plus[5]; price, discounted
  // price, tax, quantity 1 and warehouse are the same on every line.
  documents::LineDraft draft(std::size_t i) const {
    return {.codigo = plus[i % plus.size()], .precio = 1190, .precioConDescuento = 1190, .iva = "19",
            .cantidad = 1, .bodega = "Principal"};
  }

  // A document of the type with n lines, added as the editor adds them.
  documents::DocumentKey document(const char* codigo, std::size_t n) {
    // A refused line throws, so a setup failure stops the run instead of timing a document shorter
    // than asked for.
    documents::DocumentKey key = documents::create(ctx, codigo);
    for (std::size_t i = 0; i < n; ++i)
      if (!documents::addLine(ctx, key, draft(i))) throw std::runtime_error("a line was refused");
    return key;
  }
};

// The function-local static is built on first use inside whichever benchmark runs first and is
// shared by all later ones, so later benchmarks see the documents and stock moves of earlier ones.
Shop& shop() {
  static Shop instance;
  return instance;
}

void AddLine(benchmark::State& state) {
  Shop& s = shop();
  // One invoice grows across all iterations, so later iterations add lines to a longer document.
  documents::DocumentKey key = documents::create(s.ctx, "FV");
  std::size_t i = 0;
  for (auto _ : state)
    if (!documents::addLine(s.ctx, key, s.draft(i++))) return state.SkipWithError("a line was refused");
}
BENCHMARK(AddLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// What addLine sends, sent straight: the floor the rules layer is measured against.
void AddLineBareSql(benchmark::State& state) {
  Shop& s = shop();
  documents::DocumentKey key = documents::create(s.ctx, "FV");
  std::size_t i = 0;
  for (auto _ : state) {
    std::string plu = s.plus[i++ % s.plus.size()];
    // The lease and transaction are made per iteration, so the commit below closes each line's
    // work before the next borrow.
    db::Lease c = s.ctx.company();
    db::Transaction tx = c.begin();
    // Binds the four parts of the document key and returns the query by value so the call can be
    // chained.
    auto bindKey = [&](db::Query q) {
      q.bind("E", key.empresa).bind("S", key.sucursal).bind("D", key.documento).bind("N", key.numero);
      return q;
    };
    // FOR UPDATE locks the header row until the commit.
    bindKey(tx.query("SELECT * FROM documentos_maestro WHERE Empresa = :E AND Sucursal = :S AND Documento = :D AND "
                     "Numero = :N FOR UPDATE"))
        .optional();
    tx.query("SELECT p.*, NULL AS Codigo, NULL AS Unico, NULL AS Entrada, NULL AS Salida FROM productos p "
             "WHERE p.Plu = :Codigo")
        .bind("Codigo", plu)
        .optional();
    // The warehouse found here is dereferenced for the stock move without a check.
    auto bodega = inventory::Warehouse::of(tx, "Bench", "Principal");
    tx.query("SELECT * FROM escalas WHERE Plu = :P AND 1 BETWEEN Minimo AND Maximo ORDER BY Id LIMIT 1")
        .bind("P", plu)
        .optional();
    bindKey(tx.query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, "
                     "Cantidad, Costo, Precio, PrecioConDescuento, Iva, Tipo, Bodega) VALUES (:E, :S, :D, :N, :P, :P, "
                     "'x', 1, 1000, 1190, 1190, '19', 'Producto terminado', 'Principal')"))
        .bind("P", plu)
        .execute();
    // The totals routine runs after the insert so it includes the new line.
    bindKey(tx.query("CALL totaliza_documentos(:E, :S, :D, :N)")).execute();
    // The stock rule is one statement; it is the floor too.
    inventory::move(tx, {plu, *bodega, 1, inventory::Direction::Out});
    tx.commit();
  }
}
BENCHMARK(AddLineBareSql)->Unit(benchmark::kMillisecond)->UseRealTime();

// The totals routine reads the whole document: line n costs what line 1 does only if that
// read stays cheap.
void AddLineAt(benchmark::State& state) {
  Shop& s = shop();
  // Arg(500) gives before = 499: 499 lines are built untimed and only the 500th is timed; Arg(1)
  // times the first line of an empty invoice.
  const auto before = static_cast<std::size_t>(state.range(0)) - 1;
  for (auto _ : state) {
    state.PauseTiming();
    documents::DocumentKey key = s.document("FV", before);
    state.ResumeTiming();
    if (!documents::addLine(s.ctx, key, s.draft(before))) return state.SkipWithError("a line was refused");
  }
}
// Each of the five iterations builds a fresh document, so Arg(500) inserts 499 untimed lines per
// iteration.
BENCHMARK(AddLineAt)->Arg(1)->Arg(500)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void SaveInvoice(benchmark::State& state) {
  Shop& s = shop();
  // The same 50-line invoice is saved over and over in editing mode.
  documents::DocumentKey key = s.document("FV", 50);
  for (auto _ : state)
    if (!documents::save(s.ctx, key, documents::Modo::Editando)) return state.SkipWithError("refused");
}
BENCHMARK(SaveInvoice)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration voids or restores in turn.
void VoidOrRestoreInvoice(benchmark::State& state) {
  Shop& s = shop();
  documents::DocumentKey key = s.document("FV", 50);
  bool voided = false;
  for (auto _ : state) {
    // The flag flips before the call, so iteration one voids ("Anulada"), iteration two restores
    // ("Registrada"), and so on.
    voided = !voided;
    if (!documents::changeState(s.ctx, key, voided ? "Anulada" : "Registrada", documents::Modo::Editando))
      return state.SkipWithError("refused");
  }
}
BENCHMARK(VoidOrRestoreInvoice)->Unit(benchmark::kMillisecond)->UseRealTime();

void ConvertOrderIntoInvoice(benchmark::State& state) {
  Shop& s = shop();
  for (auto _ : state) {
    state.PauseTiming();
    // Each timed conversion gets a new 50-line order, built while the clock is paused.
    documents::DocumentKey pd = s.document("PD", 50);
    state.ResumeTiming();
    if (!documents::convert(s.ctx, pd, "FV").outcome) return state.SkipWithError("refused");
  }
}
BENCHMARK(ConvertOrderIntoInvoice)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
