// Printing speed with the database included: the shipped invoice with 1,000 lines (about 25
// pages) and a 100-page list grouped by product. Reports pages per second and the peak
// resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "invoice_fixture.h"
#include "report/db_source.h"
#include "support/test_database.h"

namespace {

// 100 products with 48 movements each give 4,800 rows in movimientos_bench.
constexpr int kInvoiceLines = 1000;
constexpr int kProducts = 100, kMovementsPerProduct = 48;

// Set by seed() after the flags are parsed, and released at the end of main.
std::unique_ptr<vq::test::CompanyDatabase> company;
std::unique_ptr<db::Connection> connection;
std::filesystem::path folder;

// The rows are ordered by Plu and then Id, so the header grouped on Plu sees each product's
// movements together. The footer counts them and sums Entradas minus Salidas. Each product has 24
// entries of 5 and 24 exits of 2, so its final balance is 120 − 48 = 72.
const char* const kGroupedList = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<TfrxReport>
  <TfrxDataPage Name="Data">
    <TfrxZEOSQuery Name="qMovimientos" UserName="Movimientos" SQL.Text="SELECT * FROM movimientos_bench ORDER BY Plu, Id"/>
  </TfrxDataPage>
  <TfrxReportPage Name="Page1" PaperWidth="215,9" PaperHeight="279,4">
    <TfrxPageHeader Name="PageHeader1" Top="0" Height="30" Width="740">
      <TfrxMemoView Name="Titulo" Width="740" Height="24" Font.Height="-16" Font.Style="1" ParentFont="False" Text="Movimientos por producto"/>
    </TfrxPageHeader>
    <TfrxGroupHeader Name="GroupHeader1" Top="40" Height="22" Width="740" Condition="Movimientos.&#34;Plu&#34;" KeepTogether="False">
      <TfrxMemoView Name="Producto" Width="740" Height="20" Color="15853276" Text="[Movimientos.&#34;Plu&#34;] - [Movimientos.&#34;Nombre&#34;]"/>
    </TfrxGroupHeader>
    <TfrxMasterData Name="MasterData1" Top="70" Height="18" Width="740" DataSetName="Movimientos">
      <TfrxMemoView Name="Fecha" Width="90" Height="18" Text="[Movimientos.&#34;Fecha&#34;]"/>
      <TfrxMemoView Name="Documento" Left="90" Width="150" Height="18" Text="[Movimientos.&#34;Documento&#34;]"/>
      <TfrxMemoView Name="Entrada" Left="240" Width="120" Height="18" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="#,##0.00" Text="[Movimientos.&#34;Entradas&#34;]"/>
      <TfrxMemoView Name="Salida" Left="360" Width="120" Height="18" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="#,##0.00" Text="[Movimientos.&#34;Salidas&#34;]"/>
      <TfrxMemoView Name="Costo" Left="480" Width="130" Height="18" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="$ #,##0.00" Text="[Movimientos.&#34;Costo&#34;]"/>
      <TfrxMemoView Name="Bodega" Left="610" Width="130" Height="18" Text="[Movimientos.&#34;Bodega&#34;]"/>
    </TfrxMasterData>
    <TfrxGroupFooter Name="GroupFooter1" Top="100" Height="22" Width="740">
      <TfrxMemoView Name="Resumen" Width="740" Height="20" Font.Style="1" ParentFont="False" Text="Operaciones: [COUNT(MasterData1)]   Saldo final: [SUM(&#60;Movimientos.&#34;Entradas&#34;&#62; - &#60;Movimientos.&#34;Salidas&#34;&#62;, MasterData1) #n%2,2f]"/>
    </TfrxGroupFooter>
    <TfrxPageFooter Name="PageFooter1" Top="200" Height="20" Width="740">
      <TfrxMemoView Name="Pagina" Width="740" Height="18" HAlign="haRight" Text="Página [Page#] de [TotalPages#]"/>
    </TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>
)";

// On Linux, ru_maxrss is in kilobytes, so dividing by 1024 gives whole megabytes, rounded down.
long peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void seed() {
  company = std::make_unique<vq::test::CompanyDatabase>();
  connection = std::make_unique<db::Connection>(company->settings());
  report::test::seedCompany(*connection, company->name());
  std::vector<report::test::InvoiceLine> lines;
  for (int i = 0; i < kInvoiceLines; ++i)
    lines.push_back({"P" + std::to_string(i), "Producto de panadería número " + std::to_string(i), 1.0 + i % 5,
                     1000.0 + i, i % 7 == 0 ? "Excluido" : (i % 3 ? "19" : "5"), i % 10 == 0 ? "Nota de la línea" : ""});
  // Wraps invoice 1 and the 4,800 single-row inserts in one explicit transaction, committed at the
  // end.
  connection->runScript("START TRANSACTION");
  report::test::seedInvoice(*connection, 1, lines, company->name(), 2.5);
  connection->runScript(
      "CREATE TABLE movimientos_bench (Id INT AUTO_INCREMENT PRIMARY KEY, Plu VARCHAR(20), Nombre VARCHAR(100), "
      "Fecha DATE, Documento VARCHAR(20), Entradas DOUBLE, Salidas DOUBLE, Costo DOUBLE, Bodega VARCHAR(20))");
  // Plu runs from P1000 to P1099 and Documento from FV-0 to FV-47. Even movements are entries of 5
  // and odd ones are exits of 2.
  for (int p = 0; p < kProducts; ++p)
    for (int m = 0; m < kMovementsPerProduct; ++m)
      connection->query("INSERT INTO movimientos_bench (Plu, Nombre, Fecha, Documento, Entradas, Salidas, Costo, Bodega) "
                        "VALUES (:Plu, :Nombre, '2024-03-09', :Documento, :Entradas, :Salidas, 1500.5, 'Principal')")
          .bind("Plu", "P" + std::to_string(1000 + p)).bind("Nombre", "Producto " + std::to_string(p))
          .bind("Documento", "FV-" + std::to_string(m)).bind("Entradas", m % 2 ? 0.0 : 5.0)
          .bind("Salidas", m % 2 ? 2.0 : 0.0)
          .execute();
  connection->runScript("COMMIT");
  // The folder name carries the database name. The template is written into it as Movimientos.fr3,
  // where GroupedListOf100Pages reads it.
  folder = std::filesystem::temp_directory_path() / ("vq-report-bench-" + company->name());
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Movimientos.fr3") << kGroupedList;
}

// pages keeps the count from the last iteration. As a rate, pages/s divides pages times iterations
// by the elapsed time, so 25 pages over 40 iterations in 10 s gives 100. The first failed print
// skips the benchmark with its error text. Peak memory is read after the loop.
void run(benchmark::State& state, const report::PrintRequest& request) {
  int pages = 0;
  for (auto _ : state) {
    const report::PrintResult result = report::print(request);
    if (!result.ok) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    pages = result.pages;
  }
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak MB"] = static_cast<double>(peakMegabytes());
}

void InvoiceOf1000Lines(benchmark::State& state) {
  // Prints invoice 1 in the Carta format to factura.pdf in the benchmark folder.
  run(state, report::test::invoiceRequest(*connection, 1, "Carta", folder / "factura.pdf"));
}

void GroupedListOf100Pages(benchmark::State& state) {
  report::PrintRequest request;
  request.templatePath = folder / "Movimientos.fr3";
  request.outputPath = folder / "movimientos.pdf";
  // The report's queries run on the shared connection that seed() filled.
  request.runQuery = report::queryRunner(*connection);
  run(state, request);
}

// Each benchmark runs for at least three seconds and reports in milliseconds. Neither asks for
// real time.
BENCHMARK(InvoiceOf1000Lines)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(GroupedListOf100Pages)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  // The last argument is 0, so an existing VQ_SOURCE_DIR is kept and the build's value is only a
  // default.
  setenv("VQ_SOURCE_DIR", VQ_SOURCE_DIR, 0);
  benchmark::Initialize(&argc, argv);
  seed();
  benchmark::RunSpecifiedBenchmarks();
  // Cleans up in order: the folder is removed first, then the connection is released before the
  // company database object.
  std::filesystem::remove_all(folder);
  connection.reset();
  company.reset();
}
