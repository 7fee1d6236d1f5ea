// The spreadsheet export of a 65,535-row product list, in both formats: wall clock from the
// query to the closed file, and how far the process's resident memory rose above what it held
// before (the rows are streamed, so it should not grow with the list).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "common/session_context.h"
#include "common/site.h"
#include "demo/catalogue.h"
#include "printing/listing_export.h"
#include "support/test_database.h"
#include "ui/test/driver.h"

namespace {

constexpr std::size_t kRows = 65535;

// Kilobytes of a /proc/self/status line ("VmRSS", "VmHWM").
long statusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
  return 0;
}

// The peak is reset so that the next reading is this run's own.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Catalogue {
  vq::test::CompanyDatabase company;
  std::shared_ptr<common::Site> site = std::make_shared<common::Site>();
  // Members initialise in declaration order, so company already exists when its name is used here;
  // the folder is removed in the destructor.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vq-export-bench-" + company.name());
  // The driver builds and shows the main window for each session it opens; open is called in the
  // constructor.
  ui::test::Driver driver{[](ui::Session& s) {
    auto& main = s.form<common::MainWindow>();
    main.setMainWindow();
    main.show();
  }};
  // Null until the constructor opens the session, which happens after the products are inserted.
  ui::test::TestSession* session = nullptr;

  Catalogue() {
    db::Connection& c = company.connection();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    site->startFolder = folder;
    c.query("INSERT INTO empresas (TipoIdentificacion, NumeroIdentificacion, RazonSocial, CorreoElectronico) "
            "VALUES ('Nit', '900100', 'Bench', 'bench@empresa.co')")
        .execute();
    demo::addProducts(c, kRows, 7);
    session = &driver.open();
    // The context is filled on the open session itself, so the export run through perform reads
    // this site, database and company.
    common::SessionContext& ctx = common::context(session->session());
    ctx.site = site;
    ctx.vBaseDeDatos = company.name();
    ctx.qEmpresa = c.query("SELECT * FROM empresas").one();
    ctx.qUsuario = c.query("SELECT '1' AS NumeroIdentificacion, 'Bench' AS Nombre").one();
  }
  ~Catalogue() { std::filesystem::remove_all(folder); }
};

Catalogue& catalogue() {
  // Built once on first use and shared by both export benchmarks.
  static Catalogue instance;
  return instance;
}

std::vector<ui::Column> columns() {
  return {{.field = "Plu", .title = "Código Plu"},         {.field = "Referencia", .title = "Referencia"},
          {.field = "CodigoBarras", .title = "EAN 13"},    {.field = "Nombre", .title = "Nombre"},
          {.field = "Costo", .title = "Precio Costo", .format = "$#,##0.00"},
          {.field = "PrecioPublico", .title = "Precio Venta", .format = "$#,##0.00"},
          {.field = "Marca", .title = "Marca"},            {.field = "Fabricante", .title = "Fabricante"},
          {.field = "Grupo", .title = "Grupo"},            {.field = "Stock", .title = "Stock Total", .format = "#,##0.00"}};
}

void Export(benchmark::State& state, printing::FormatoHoja formato) {
  Catalogue& data = catalogue();
  ui::Session& session = data.session->session();
  // These outlast the loop: rise keeps the largest rise over all iterations, bytes only the last
  // file's size.
  long before = 0;
  long rise = 0;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    // The resident size is read before the peak is reset, so VmHWM minus before is how far this
    // export pushed memory above its starting point.
    before = statusKb("VmRSS");
    resetPeak();
    data.session->perform([&] {
      printing::exportar(common::mainWindow(session),
                         {.sufijo = "-Productos.xls", .accion = "EXPORTA PRODUCTOS A EXCEL", .modulo = "PRODUCTOS",
                          .sql = "SELECT * FROM productos WHERE Id > 0", .orden = "Id", .columnas = columns()},
                         formato);
    });
    rise = std::max(rise, statusKb("VmHWM") - before);
    const auto& download = data.session->downloads().back();
    // The first six characters of the download's url are dropped to get the name session.resource
    // looks up; the size is read before expireResources runs.
    bytes = std::filesystem::file_size(session.resource(download.url.substr(6))->path);
    data.session->dispatch().expireResources(0, 0);
  }
  state.counters["rows"] = static_cast<double>(kRows);
  // Bytes to mebibytes: 3,145,728 bytes reads as 3.0.
  state.counters["file MB"] = static_cast<double>(bytes) / (1 << 20);
  // VmHWM and VmRSS are in kilobytes, so a rise of 20,480 reads as 20 MB.
  state.counters["memory rise MB"] = static_cast<double>(rise) / 1024;
}

void ExportXls(benchmark::State& state) { Export(state, printing::FormatoHoja::Xls); }
// Three iterations per format, each one a full export of every row.
BENCHMARK(ExportXls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ExportXlsx(benchmark::State& state) { Export(state, printing::FormatoHoja::Xlsx); }
BENCHMARK(ExportXlsx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
