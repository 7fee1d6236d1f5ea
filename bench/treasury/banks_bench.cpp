// The movement rebuild of one bank account from 100,000 cheques and deposits (half of each,
// income and expense vouchers, delivery notes and invoices, each with its header), among as
// many of other accounts, wall clock; the account's balance is written too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "common/session_context.h"
#include "common/site.h"
#include "support/test_database.h"
#include "treasury/bank_movements.h"

namespace {

constexpr int kPorCuenta = 100000;
constexpr const char* kCuenta = "Bancolombia-12";

struct Movements {
  vq::test::CompanyDatabase company;
  common::SessionContext ctx;

  Movements() {
    auto site = std::make_shared<common::Site>();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    ctx.site = site;
    ctx.vBaseDeDatos = company.name();
    db::Connection& c = company.connection();
    auto start = std::chrono::steady_clock::now();
    c.query("INSERT INTO bancos (Empresa, Sucursal, Numero, Banco) VALUES ('Bench', 'Todas', '12', 'Bancolombia'), "
            "('Bench', 'Todas', '123', 'Bancolombia')")
        .execute();
    // Numbers 1..n of each code: the cheques and deposits point at them by code and number.
    for (const char* codigo : {"CE", "CI"})
      c.query("INSERT INTO comprobantes_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Hora) SELECT 'Bench', "
              "'Principal', '" + std::string(codigo) + "', seq, DATE_ADD('2022-01-01', INTERVAL seq MOD 1000 DAY), "
              "SEC_TO_TIME(seq * 7 MOD 86400) FROM seq_1_to_" + std::to_string(kPorCuenta / 2))
          .execute();
    for (const char* codigo : {"RV", "FV"})
      c.query("INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Hora) SELECT 'Bench', "
              "'Principal', '" + std::string(codigo) + "', seq, DATE_ADD('2022-01-01', INTERVAL seq MOD 1000 DAY), "
              "SEC_TO_TIME(seq * 11 MOD 86400) FROM seq_1_to_" + std::to_string(kPorCuenta / 2))
          .execute();
    instruments("cheques", "NumeroCheque", "ValorCheque", "FechaCheque");
    instruments("consignaciones", "NumeroConsignacion", "ValorConsignacion", "FechaConsignacion");
    std::cerr << 2 * kPorCuenta << " cheques and deposits made in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
  }

  // kPorCuenta / 2 rows for the account and as many for account 123, the codes in turn.
  void instruments(const std::string& tabla, const std::string& numero, const std::string& valor,
                   const std::string& fecha) {
    company.connection()
        .query("INSERT INTO " + tabla + " (Estado, Empresa, Sucursal, Fecha, " + numero + ", " + valor + ", " + fecha +
               ", TipoDocumentoCruce, NumeroDocumentoCruce, CuentaBanco, Tipo) SELECT 'Pendiente', 'Bench', "
               "'Principal', '2024-01-01', CONCAT('" + tabla.substr(0, 2) + "', seq), 1000 + seq MOD 97, '2024-01-01', "
               "ELT(1 + seq MOD 4, 'CE', 'CI', 'RV', 'FV'), 1 + (seq DIV 4) MOD " + std::to_string(kPorCuenta / 2) +
               ", IF(seq MOD 2 = 0, 'Bancolombia-12', 'Bancolombia-123'), 'Recibido' FROM seq_0_to_" +
               std::to_string(kPorCuenta - 1))
        .execute();
  }
};

Movements& movements() {
  static Movements instance;
  return instance;
}

void RebuildOneAccount(benchmark::State& state) {
  Movements& m = movements();
  for (auto _ : state) treasury::rebuildMovements(m.ctx, kCuenta);
  state.counters["rows"] = static_cast<double>(
      m.company.connection()
          .query("SELECT COUNT(*) AS n FROM movimientos_bancarios WHERE Banco = :Cuenta")
          .bind("Cuenta", std::string(kCuenta))
          .one()
          .integer("n"));
}
BENCHMARK(RebuildOneAccount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
