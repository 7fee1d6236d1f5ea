// The receivables report over 50,000 open items of 2,000 customers (invoices on credit, some
// half by cheque, many partly paid or returned, and unapplied receipts), wall clock: the rows
// the screen hands to its template, and the rewrite of every customer's available credit.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/session_context.h"
#include "common/site.h"
#include "support/test_database.h"
#include "treasury/receivables_report.h"

namespace {

// The test seq MOD 3 = 0 picks every third invoice, 15,000 of them, to be 50000 on credit plus
// 50000 by cheque. The rest are 100000 on credit.
constexpr int kInvoices = 45000;  // a third of them half by cheque: two items each
// Each invoice goes to customer 1 + seq MOD 2000, so each of the 2000 customers gets 22 or 23
// invoices.
constexpr int kCustomers = 2000;

struct Ledger {
  vq::test::CompanyDatabase company;
  common::SessionContext ctx;

  Ledger() {
    db::Connection& c = company.connection();
    // The report calls receive only ctx, so the context carries this database's name and a site
    // with its own pool built from the test server settings.
    auto site = std::make_shared<common::Site>();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    ctx.site = site;
    ctx.vBaseDeDatos = company.name();
    ctx.registro = 1;
    // '900100' is also the Vendedor of every seeded invoice.
    ctx.qUsuario = c.query("SELECT '900100' AS NumeroIdentificacion, 'Todas' AS Empresa, 'Todas' AS Sucursal").one();
    ctx.qEmpresa = c.query("SELECT 'Bench' AS RazonSocial").one();
    ctx.qSucursal = c.query("SELECT 'Principal' AS Nombre").one();
    std::string customers = std::to_string(kCustomers);
    c.query("INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, Zona, Cupo) SELECT 'Cliente', "
            "CONCAT('C', seq), CONCAT('Cliente ', seq), CONCAT('Z', seq MOD 9), 50000000 FROM seq_1_to_" + customers)
        .execute();
    c.query("INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Vencimiento, Tercero, "
            "Vendedor, Total, Credito, Cheque) SELECT 'Bench', 'Principal', 'FV', seq, "
            "DATE_ADD('2025-01-01', INTERVAL seq MOD 365 DAY), DATE_ADD('2025-02-01', INTERVAL seq MOD 365 DAY), "
            "CONCAT('C', 1 + seq MOD " + customers + "), '900100', 100000, "
            "IF(seq MOD 3 = 0, 50000, 100000), IF(seq MOD 3 = 0, 50000, 0) FROM seq_1_to_" +
            std::to_string(kInvoices))
        .execute();
    // A 30000 payment line crosses every even invoice, 22,500 rows in all.
    c.query("INSERT INTO comprobantes_detalle_cartera (Empresa, Sucursal, Documento, Numero, TipoDocumentoCruce, "
            "NumeroDocumentoCruce, Valor, Estado) SELECT 'Bench', 'Principal', 'CI', seq, 'FV', seq, 30000, "
            "'Registrada' FROM seq_1_to_" + std::to_string(kInvoices) + " WHERE seq MOD 2 = 0")
        .execute();
    // A 10000 return crosses every fifth invoice. Invoice 30, for example, has a cheque half, a
    // payment and a return.
    c.query("INSERT INTO devoluciones_maestro (Empresa, Sucursal, Numero, Total, TipoDocumentoCruce, "
            "NumeroDocumentoCruce) SELECT 'Bench', 'Principal', seq, 10000, 'FV', seq FROM seq_1_to_" +
            std::to_string(kInvoices) + " WHERE seq MOD 5 = 0")
        .execute();
    // Adds one 40000 Anticipos receipt per customer. They are numbered from 100001 so they stay
    // clear of the payment receipts' numbers, which stop at 45000.
    c.query("INSERT INTO comprobantes_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Tercero, Concepto, "
            "Naturaleza, Total) SELECT 'Bench', 'Principal', 'CI', 100000 + seq, '2025-06-01', "
            "CONCAT('C', 1 + seq MOD " + customers + "), 'Anticipos', 'CXC', 40000 FROM seq_1_to_" + customers)
        .execute();
  }
};

// Built once, on first use, outside the timed loops, and shared by both benchmarks.
Ledger& ledger() {
  static Ledger instance;
  return instance;
}

void ReceivablesReport(benchmark::State& state) {
  Ledger& l = ledger();
  std::size_t rows = 0;
  for (auto _ : state) rows = treasury::reportRows(l.ctx, treasury::Side::Receivables, {}).rows.size();
  state.counters["rows"] = static_cast<double>(rows);
}

void EveryCustomersCredit(benchmark::State& state) {
  Ledger& l = ledger();
  for (auto _ : state) treasury::refreshEveryCredit(l.ctx);
}

// Runs a fixed three iterations, each a full pass over the ledger; the credit rewrite runs three
// times over the same data.
BENCHMARK(ReceivablesReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EveryCustomersCredit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
