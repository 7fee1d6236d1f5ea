// The document listing over a history of 200,000 documents, wall clock: the first page of one
// type's list in the listing's order (newest first), read through the paged grid source that
// counts later, for a user who sees every branch and for one bound to a branch; and a search
// dialog filter over the same list. Targets: first page under 20 ms, filter under 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "common/query_source.h"
#include "common/search_targets.h"
#include "common/session_context.h"
#include "common/site.h"
#include "document_history.h"
#include "support/test_database.h"

namespace {

constexpr std::size_t kPage = 50;

// The listing's rows of one type, restricted to the company and branch when given.
const char* const kListado =
    "SELECT m.*, IFNULL(u.Nombre, '') AS ProcesadoPor, IFNULL(v.Nombre, '') AS NombreVendedor, "
    "IFNULL(t.Nombre, '') AS NombreTercero FROM documentos_maestro m "
    "LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario "
    "LEFT JOIN usuarios v ON v.NumeroIdentificacion = m.Vendedor "
    "LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero "
    "WHERE m.Numero > 0 AND m.Documento = :Documento";

struct History {
  vq::test::CompanyDatabase company;
  common::SessionContext ctx;
  bench::HistoryAdded added;

  History() {
    auto site = std::make_shared<common::Site>();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    ctx.site = site;
    ctx.vBaseDeDatos = company.name();
    auto start = std::chrono::steady_clock::now();
    added = bench::addDocumentHistory(company.connection(), {.empresa = "Bench"});
    std::cerr << added.documents << " documents made in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
  }

  ~History() {
    company.connection()
        .query("DELETE FROM manager.usuarios WHERE BaseDeDatos = :Base")
        .bind("Base", company.name())
        .execute();
  }

  common::QuerySource::Connect connect() {
    return [this] { return ctx.company(); };
  }
};

History& history() {
  static History instance;
  return instance;
}

// What the grid asks for when the list opens: fields, a first count, the first page.
std::size_t firstPage(common::QuerySource::Connect connect, const std::string& sql, common::QuerySource::Params params) {
  common::QuerySource source(std::move(connect), sql, "Numero", std::move(params), common::QuerySource::Count::Later);
  source.sort({"Numero", true});
  return source.rows(0, kPage).size();
}

void DocumentListFirstPage(benchmark::State& state, bool boundToBranch) {
  History& h = history();
  std::string sql = kListado;
  common::QuerySource::Params params = {{"Documento", "FV"}};
  if (boundToBranch) {
    sql += " AND m.Empresa = :Empresa AND m.Sucursal = :Sucursal";
    params.emplace_back("Empresa", "Bench");
    params.emplace_back("Sucursal", "Principal");
  }
  std::size_t rows = 0;
  for (auto _ : state) rows = firstPage(h.connect(), sql, params);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(DocumentListFirstPage, every_branch, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DocumentListFirstPage, bound_to_branch, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search dialog's filter of the invoice list: a customer's number, or a user's name, over
// the whole year.
void DocumentListSearch(benchmark::State& state, bool byUser) {
  History& h = history();
  std::string text = byUser ? h.added.usuarioNombre : h.added.cliente;
  common::DateRange year{std::chrono::year{2025} / 1 / 1, std::chrono::year{2025} / 12 / 31};
  common::SearchFilter filter = common::searchFilter("Documentos", text, year, {"FV", "", ""});
  std::size_t rows = 0;
  for (auto _ : state) rows = firstPage(h.connect(), filter.sql, filter.params);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(DocumentListSearch, customer, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DocumentListSearch, user_name, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
