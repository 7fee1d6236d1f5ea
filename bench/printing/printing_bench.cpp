// Printing a 50-line sales invoice from the document editor, in process, server time, wall
// clock: the key F7 saves the document, fills the shipped template into a PDF and opens the
// viewer on it. Target: under 150 ms a print.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/password.h"
#include "common/session_context.h"
#include "common/site.h"
#include "demo/catalogue.h"
#include "documents/TFormularioDocumentosForm.h"
#include "documents/lines.h"
#include "masterdata/warehouses.h"
#include "printing/TReportForm.h"
#include "server/session_start.h"
#include "support/test_database.h"
#include "ui/test/driver.h"

namespace {

// The number of lines on the printed invoice.
constexpr std::size_t kLines = 50;

// One company database with a company, a branch, a generic customer, a cashier holding every
// permission, a warehouse and 200 products, plus a test UI session logged in as that cashier.
// session points into what driver owns.
struct Counter {
  vq::test::CompanyDatabase company;
  std::shared_ptr<common::Site> site = std::make_shared<common::Site>();
  std::unique_ptr<ui::test::Driver> driver;
  ui::test::TestSession* session = nullptr;

  Counter() {
    db::Connection& c = company.connection();
    site->settings = {{"vAppName", "Velquor"}, {"vWebSite", "www.velquor.co"}};
    site->startFolder = vq::test::startFolder();
    site->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    c.query("INSERT INTO empresas (TipoIdentificacion, NumeroIdentificacion, RazonSocial, CorreoElectronico) "
            "VALUES ('Nit', '900100', 'Bench', 'bench@empresa.co')")
        .execute();
    c.query("INSERT INTO sucursales (Nombre, Empresa) VALUES ('Principal', 'Bench')").execute();
    c.query("INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre) VALUES ('Cliente', '*', 'Cliente general')")
        .execute();
    // Both the number and the e-mail carry the database name, which keeps them apart across
    // databases. The stored password is hashed, while the login form types the plain text.
    c.query("INSERT INTO usuarios (NumeroIdentificacion, Nombre, CorreoElectronico, Clave, Empresa, Sucursal) "
            "VALUES (:Numero, 'Cajero', :Correo, :Clave, 'Todas', 'Todas')")
        .bind("Numero", company.name() + "-1")
        .bind("Correo", correo())
        .bind("Clave", password::hash("Clave-1"))
        .execute();
    c.query("INSERT INTO permisos (Usuario, Perfil, Permisos) VALUES (:Numero, 'Bench', :Permisos)")
        .bind("Numero", company.name() + "-1")
        .bind("Permisos", std::string(100, '1'))
        .execute();
    // Every session the driver opens is started with this site, passed as a pointer to const.
    driver = std::make_unique<ui::test::Driver>([shared = std::shared_ptr<const common::Site>(site)](ui::Session& s) {
      server::startSession(s, shared);
    });
    session = &driver->open({{"vBodega", "Principal"}, {"vFormato", "Carta"}});
    auto login = session->form("TLoginFrame");
    login.type("eCorreo", correo());
    login.type("eClave", "Clave-1");
    login.click("bLogin");
    // Runs the timers that fall due after the login click, before the session's context is read
    // for the warehouse.
    session->runDueTimers();
    auto& ctx = common::context(session->session());
    masterdata::createWarehouse(ctx, "Principal", "Bench");
    demo::addProducts(c, 200, 7);
  }
  // Deletes the user rows in manager.usuarios that belong to this database.
  ~Counter() {
    company.connection()
        .query("DELETE FROM manager.usuarios WHERE BaseDeDatos = :Base")
        .bind("Base", company.name())
        .execute();
  }
  std::string correo() const { return "cajero@" + company.name() + ".co"; }

  // The editor open on a new invoice of kLines lines.
  ui::test::FormDriver invoice() {
    auto& ctx = common::context(session->session());
    documents::DocumentKey key = documents::create(ctx, "FV");
    auto plus = company.connection()
                    .query("SELECT Plu FROM productos p WHERE Tipo = 'Producto terminado' AND NOT EXISTS "
                           "(SELECT 1 FROM componentes WHERE Padre = p.Plu) ORDER BY Id LIMIT 20")
                    .all();
    for (std::size_t i = 0; i < kLines; ++i) {
      documents::LineDraft line{.codigo = plus[i % plus.size()].text("Plu"), .precio = 1190,
                                .precioConDescuento = 1190, .iva = i % 3 ? "19" : "5", .cantidad = 1,
                                .bodega = "Principal"};
      // Throwing stops the fixture, so no print is ever timed on an invoice with fewer lines.
      if (!documents::addLine(ctx, key, line)) throw std::runtime_error("a line was refused");
    }
    // Opens the editor in editing mode on the document just created, then runs the due timers
    // before the form is handed back.
    session->perform([&] {
      session->session().form<TFormularioDocumentosForm>().abrir(
          {.modo = documents::Modo::Editando, .codigo = "FV", .empresa = key.empresa, .sucursal = key.sucursal,
           .numero = key.numero});
    });
    session->runDueTimers();
    return session->form("TFormularioDocumentosForm");
  }
};

// Only the F7 press is timed. The check, the file removal and the Esc that closes the viewer run
// while timing is paused, so each press starts from the bare editor. Any message, or a viewer that
// is missing or hidden, ends the run with an error.
void PrintInvoiceFromTheEditor(benchmark::State& state) {
  Counter counter;
  auto editor = counter.invoice();
  for (auto _ : state) {
    editor.press(ui::Key::F7);
    state.PauseTiming();
    auto* viewer = counter.session->session().find<TReportForm>();
    if (!counter.session->messages().empty() || !viewer || !viewer->visible())
      return state.SkipWithError("the print did not reach the viewer");
    // Removes the PDF the viewer shows, so repeated prints do not leave files behind.
    std::filesystem::remove(viewer->entrada().archivo);
    counter.session->form("TReportForm").press(ui::Key::Esc);
    state.ResumeTiming();
  }
}
BENCHMARK(PrintInvoiceFromTheEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
