// Cost of the data layer over the bare connector for the commonest statement of the system:
// a product by its PLU through a borrowed, pooled connection.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstring>
#include <memory>

#include "db/pool.h"
#include "support/test_database.h"

namespace {

// The Plu column holds decimal strings, so every lookup key below is built as i % kProducts to
// land on an inserted row.
constexpr int kProducts = 2000;
// Set up in main before any benchmark runs and released after all have run; both benchmarks
// dereference it without checking, so they need createProducts to have run first.
std::unique_ptr<vq::test::CompanyDatabase> company;

void createProducts() {
  company = std::make_unique<vq::test::CompanyDatabase>();
  auto& c = company->connection();
  c.runScript("CREATE TABLE productos_bench (Plu VARCHAR(20) PRIMARY KEY, Nombre VARCHAR(50), "
              "Precio DOUBLE)");
  // Rows get Plu "0" to "1999", so a key such as 2005 % 2000 = 5 becomes "5" and always finds a
  // row.
  for (int i = 0; i < kProducts; ++i)
    c.query("INSERT INTO productos_bench VALUES (:Plu, :Nombre, :Precio)")
        .bind("Plu", std::to_string(i)).bind("Nombre", "Producto " + std::to_string(i))
        .bind("Precio", i * 100.0).execute();
}

void PooledQuery(benchmark::State& state) {
  // The pool is built once, outside the timed loop, so each iteration times only the borrow, the
  // statement and the lease's end.
  db::Pool pool(vq::test::serverSettings());
  int i = 0;
  for (auto _ : state) {
    db::Lease c = pool.borrow(company->name());
    auto row = c->query("SELECT Plu, Nombre, Precio FROM productos_bench WHERE Plu = :Variable")
                   .bind("Variable", std::to_string(i++ % kProducts))
                   .one();
    // Reading Precio through DoNotOptimize keeps the fetch of the result from being optimised
    // away.
    benchmark::DoNotOptimize(row.number("Precio"));
  }
}

void BareConnector(benchmark::State& state) {
  auto settings = company->settings();
  // Connecting and preparing happen once before the loop, so the timed part is only the bind,
  // execute, store and fetch: the floor against which PooledQuery is read.
  MYSQL* mysql = mysql_init(nullptr);
  mysql_real_connect(mysql, settings.host.c_str(), settings.user.c_str(), settings.password.c_str(),
                     settings.database.c_str(), settings.port, nullptr, 0);
  MYSQL_STMT* stmt = mysql_stmt_init(mysql);
  const char* sql = "SELECT Plu, Nombre, Precio FROM productos_bench WHERE Plu = ?";
  if (mysql_stmt_prepare(stmt, sql, std::strlen(sql))) {
    state.SkipWithError(mysql_stmt_error(stmt));
    return;
  }
  int i = 0;
  // Each buffer is one byte longer than its column (VARCHAR 20 and 50), matching the buffer_length
  // values set below.
  char plu[21], nombre[51];
  double precio;
  unsigned long pluLength, lengths[3];
  for (auto _ : state) {
    // param.buffer points into key, which lives until the end of the iteration, past
    // mysql_stmt_execute.
    std::string key = std::to_string(i++ % kProducts);
    MYSQL_BIND param{};
    param.buffer_type = MYSQL_TYPE_STRING;
    param.buffer = key.data();
    pluLength = key.size();
    param.length = &pluLength;
    mysql_stmt_bind_param(stmt, &param);
    mysql_stmt_execute(stmt);
    MYSQL_BIND result[3]{};
    result[0].buffer_type = MYSQL_TYPE_STRING, result[0].buffer = plu, result[0].buffer_length = 21;
    result[1].buffer_type = MYSQL_TYPE_STRING, result[1].buffer = nombre, result[1].buffer_length = 51;
    result[2].buffer_type = MYSQL_TYPE_DOUBLE, result[2].buffer = &precio;
    for (int k = 0; k < 3; ++k) result[k].length = &lengths[k];
    mysql_stmt_bind_result(stmt, result);
    // The whole result is buffered on the client before fetching, and mysql_stmt_free_result
    // releases it so the next execute starts on a statement with no pending rows.
    mysql_stmt_store_result(stmt);
    while (mysql_stmt_fetch(stmt) == 0) benchmark::DoNotOptimize(precio);
    mysql_stmt_free_result(stmt);
  }
  mysql_stmt_close(stmt);
  mysql_close(mysql);
}

// Each benchmark keeps iterating for at least two seconds.
BENCHMARK(PooledQuery)->MinTime(2.0);
BENCHMARK(BareConnector)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The table is made after Initialize has parsed the flags and before any benchmark runs.
  createProducts();
  benchmark::RunSpecifiedBenchmarks();
  company.reset();
}
