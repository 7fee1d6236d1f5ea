// The cash count of a busy day, wall clock: 5,000 invoices of three lines each paid in every
// form, with income and expense vouchers and returns, inside a year's history of 200,000
// documents. Each variant and a count filtered by company and user. Target: under 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "document_history.h"
#include "support/test_database.h"
#include "treasury/cash_count.h"

namespace {

// The one day that every seeded invoice, voucher and return carries; CashCount puts it in both
// desde and hasta, so each variant counts only that day.
constexpr const char* kDia = "2025-06-16";
// The same number names the generated row source seq_1_to_5000 that both invoice inserts select
// from, so the detail insert gives three lines to each invoice, 15,000 rows in all.
constexpr int kFacturas = 5000;

// One fixture serves all four variants. The constructor seeds the history first and then the day,
// and the destructor removes this database's rows from manager.usuarios.
struct Day {
  vq::test::CompanyDatabase company;
  bench::HistoryAdded added;

  Day() {
    auto start = std::chrono::steady_clock::now();
    // The history has to come first, because busyDay binds added.usuarios.front() as the day's
    // user and so needs at least one user in it.
    added = bench::addDocumentHistory(company.connection(), {.empresa = "Bench"});
    busyDay();
    std::cerr << added.documents << " documents and a day of " << kFacturas << " invoices made in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
  }

  ~Day() {
    company.connection()
        .query("DELETE FROM manager.usuarios WHERE BaseDeDatos = :Base")
        .bind("Base", company.name())
        .execute();
  }

  // Payments cycle: cash with change, cash and cheque with change, card, credit, deposit and bonds.
  void busyDay() {
    db::Connection& c = company.connection();
    const std::string dia = std::string("'") + kDia + "'";
    // The payment form cycles on seq MOD 5, and each case pays the 16000 total. 0 pays 20000 cash
    // less 4000 change; 1 pays 10000 cash plus a 7000 cheque less 1000 change; 2 pays by card; 3
    // goes on credit; 4 is a 10000 deposit plus 6000 in bonds. Every 97th invoice is annulled, 51
    // of them, and times step 7 s from 07:00:07.
    c.query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Hora, Usuario, "
            "Tercero, Descuento, Excluido, Total, Efectivo, Cambio, Cheque, Tarjeta, Credito, Consignacion, Bono) "
            "SELECT IF(seq MOD 97 = 0, 'Anulada', 'Registrada'), 'Bench', 'Principal', 'FV', 1000000 + seq, " + dia +
            ", SEC_TO_TIME(25200 + seq * 7), :Usuario, '*', 100, 2000, 16000, "
            "CASE seq MOD 5 WHEN 0 THEN 20000 WHEN 1 THEN 10000 ELSE 0 END, "
            "CASE seq MOD 5 WHEN 0 THEN 4000 WHEN 1 THEN 1000 ELSE 0 END, IF(seq MOD 5 = 1, 7000, 0), "
            "IF(seq MOD 5 = 2, 16000, 0), IF(seq MOD 5 = 3, 16000, 0), IF(seq MOD 5 = 4, 10000, 0), "
            "IF(seq MOD 5 = 4, 6000, 0) FROM seq_1_to_" + std::to_string(kFacturas))
        .bind("Usuario", added.usuarios.front())
        .execute();
    // Cross-joining the three-row table l gives every invoice the same three lines: 2 × 2975 at
    // Iva 19, 2100 at 5, and a 2000 Excluido line matching the master's Excluido. The key 1000000
    // + f.seq ties each line to its invoice.
    c.query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Cantidad, Precio, "
            "PrecioConDescuento, Iva, Bodega) SELECT 'Bench', 'Principal', 'FV', 1000000 + f.seq, 'P1', 'P1', "
            "l.Cantidad, l.Precio, l.Precio, l.Iva, 'Principal' FROM seq_1_to_" + std::to_string(kFacturas) +
            " f JOIN (SELECT 2 AS Cantidad, 2975 AS Precio, '19' AS Iva UNION ALL SELECT 1, 2100, '5' "
            "UNION ALL SELECT 1, 2000, 'Excluido') l")
        .execute();
    // Inserts one batch of 300 per code, CI first and then CE. Each voucher is 5000, split 3000
    // cash and 2000 cheque; even numbers are Anticipos and odd numbers are Prestamos.
    for (const char* codigo : {"CI", "CE"})
      c.query("INSERT INTO comprobantes_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Usuario, Tercero, "
              "Concepto, Total, Efectivo, Cheque) SELECT 'Bench', 'Principal', :Codigo, seq, " + dia +
              ", :Usuario, '*', IF(seq MOD 2 = 0, 'Anticipos', 'Prestamos'), 5000, 3000, 2000 FROM seq_1_to_300")
          .bind("Codigo", codigo)
          .bind("Usuario", added.usuarios.front())
          .execute();
    // Inserts 200 returns of 3000, each crossing invoice 1000000 + seq × 20, so 1000020, 1000040
    // and on up to 1004000, all invoices of the day.
    c.query("INSERT INTO devoluciones_maestro (Empresa, Sucursal, Numero, Usuario, Total, Fecha, TipoDocumentoCruce, "
            "NumeroDocumentoCruce) SELECT 'Bench', 'Principal', seq, :Usuario, 3000, " + dia +
            ", 'FV', 1000000 + seq * 20 FROM seq_1_to_200")
        .bind("Usuario", added.usuarios.front())
        .execute();
  }
};

// A function-local static: the first variant to run builds the day before its timed loop, the
// others reuse it, and it is destroyed at exit.
Day& day() {
  static Day instance;
  return instance;
}

void CashCount(benchmark::State& state, treasury::arqueo::Incluir incluir, bool filtered) {
  Day& d = day();
  treasury::arqueo::Filtro filtro{.desde = kDia, .hasta = kDia, .incluir = incluir};
  if (filtered) {
    filtro.empresa = "Bench";
    filtro.usuario = d.added.usuarioNombre;
  }
  const db::Identifier tabla = db::Identifier::checked("bench_arqueo_data");
  std::size_t lines = 0;
  // Each iteration recomputes the whole count into the same table name; lines keeps the row count
  // of the last iteration.
  for (auto _ : state) lines = treasury::arqueo::calcular(d.company.connection(), tabla, filtro).rows.size();
  state.counters["lines"] = static_cast<double>(lines);
}

using treasury::arqueo::Incluir;
// Timings are wall-clock milliseconds, because the work happens in the database server rather than
// on this thread's CPU.
BENCHMARK_CAPTURE(CashCount, todos, Incluir::Todos, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CashCount, solo_facturas, Incluir::SoloFacturas, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CashCount, solo_remisiones, Incluir::SoloRemisiones, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CashCount, company_and_user, Incluir::Todos, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
