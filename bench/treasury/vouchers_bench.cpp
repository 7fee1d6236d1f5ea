// A receipt that settles 500 open invoices of one customer, wall clock, in a company with a
// year of other documents, half of them paid by crossings: computing the customer's open items into the session's table, the
// automatic distribution and the crossing (one transaction under the customer's lock).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/session_context.h"
#include "common/site.h"
#include "document_history.h"
#include "support/test_database.h"
#include "treasury/voucher_crossing.h"
#include "treasury/voucher_store.h"

namespace {

// Seeds invoices 900001 to 900500, with Total and Credito both 1000 + seq, so 1001 up to 1500,
// summing to 625250.
constexpr int kOpenInvoices = 500;
constexpr const char* kCliente = "BENCH-CXC";

struct Account {
  vq::test::CompanyDatabase company;
  common::SessionContext ctx;

  Account() {
    db::Connection& c = company.connection();
    auto site = std::make_shared<common::Site>();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    ctx.site = site;
    ctx.vBaseDeDatos = company.name();
    ctx.registro = 1;
    // Adds 50,000 history documents; their first user becomes the session's user below.
    bench::HistoryAdded added = bench::addDocumentHistory(c, {.empresa = "Bench", .documents = 50000});
    ctx.qEmpresa = c.query("SELECT 'Bench' AS RazonSocial").one();
    ctx.qSucursal = c.query("SELECT 'Principal' AS Nombre").one();
    ctx.qUsuario = c.query("SELECT NumeroIdentificacion, Nombre FROM usuarios WHERE NumeroIdentificacion = :U")
                       .bind("U", added.usuarios.front())
                       .one();
    // Cupo and CupoDisponible both start at 100,000,000, far above the open credit.
    c.query("INSERT INTO terceros (NumeroIdentificacion, Nombre, Categoria, Cupo, CupoDisponible) VALUES "
            "(:T, 'Cliente de banco', 'Cliente', 100000000, 100000000)")
        .bind("T", kCliente)
        .execute();
    c.query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Vencimiento, "
            "Tercero, Total, Credito) SELECT 'Registrada', 'Bench', 'Principal', 'FV', 900000 + seq, "
            "DATE_ADD('2025-01-01', INTERVAL seq MOD 300 DAY), DATE_ADD('2025-02-01', INTERVAL seq MOD 300 DAY), "
            ":T, 1000 + seq, 1000 + seq FROM seq_1_to_" + std::to_string(kOpenInvoices))
        .bind("T", kCliente)
        .execute();
    // A history of crossings: every other sale of the year was paid by a receipt.
    c.query("INSERT INTO comprobantes_detalle_cartera (Empresa, Sucursal, Documento, Numero, TipoDocumentoCruce, "
            "NumeroDocumentoCruce, Descripcion, Valor, Estado) SELECT Empresa, Sucursal, 'CE', Numero, Documento, "
            "Numero, 'Pago cartera', Total, 'Registrada' FROM documentos_maestro WHERE Documento IN ('RV', 'FV') "
            "AND Tercero <> :T AND Numero MOD 2 = 0")
        .bind("T", kCliente)
        .execute();
    // Refreshes table statistics after the bulk inserts so query plans fit the data; .all()
    // consumes the rows the statement returns.
    c.query("ANALYZE TABLE documentos_maestro, comprobantes_detalle_cartera, comprobantes_maestro, terceros").all();
  }
  // Runs at exit, when the static account is destroyed, and removes this database's rows from
  // manager.usuarios.
  ~Account() {
    company.connection().query("DELETE FROM manager.usuarios WHERE BaseDeDatos = :D").bind("D", company.name()).execute();
  }
};

// The static account is seeded on the first call, before timing starts, and is kept for every
// iteration.
void BM_SettleFiveHundredOpenInvoices(benchmark::State& state) {
  static Account account;
  db::Connection& c = account.company.connection();
  // The receipt's total is the customer's whole credit, read once outside the loop, so the
  // distribution can cover every offered invoice.
  const double total =
      c.query("SELECT SUM(Credito) AS t FROM documentos_maestro WHERE Tercero = :T").bind("T", kCliente).one().number("t");
  for (auto _ : state) {
    // One receipt per iteration, in this order: create it, store its header, load the open items
    // into the session table, spread the total over them, then cross.
    treasury::VoucherRef ref = treasury::createVoucher(account.ctx, "CI");
    treasury::storeVoucher(account.ctx, ref, {.concepto = "Cartera ventas", .total = total, .tercero = kCliente},
                           documents::Modo::Creando);
    // The number of open items offered; any value other than 500 fails the run below.
    std::size_t items = treasury::offerOpenItems(account.ctx, ref, kCliente);
    treasury::distribute(c, treasury::openItemsTable(account.ctx), total);
    documents::Outcome r = treasury::crossVoucher(account.ctx, ref, documents::Modo::Creando);
    // Pausing keeps the check and the cleanup out of the timing.
    state.PauseTiming();
    if (!r || items != kOpenInvoices) state.SkipWithError(("not settled: " + r.message).c_str());
    // Deleting the CI crossing lines and every voucher header leaves the 500 invoices open again
    // for the next iteration. The history's CE lines stay.
    c.query("DELETE FROM comprobantes_detalle_cartera WHERE Documento = 'CI'").execute();
    c.query("DELETE FROM comprobantes_maestro").execute();
    state.ResumeTiming();
  }
}
// Runs ten iterations, each a full settlement.
BENCHMARK(BM_SettleFiveHundredOpenInvoices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
