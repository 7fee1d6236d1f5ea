// Every template shipped in reports/Originales/ (found when the test runs, so templates added
// later are checked too) printed against a demonstration company with documents of every
// type, in each paper and with the paper unanswered. A template fails on any engine warning,
// any variable it reads that its screen does not answer, and any object outside its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "common/amount_in_words.h"
#include "demo/demo_account.h"
#include "demo/nit.h"
#include "pdf_probe.h"
#include "report/db_source.h"
#include "server/schema.h"
#include "server/signup.h"
#include "support/test_database.h"

namespace report {
namespace {

namespace fs = std::filesystem;

struct DocumentType {
  std::string code;
  bool purchase;
};

// Commercial documents by their template's name.
const std::map<std::string, DocumentType> kDocuments = {
    {"Cotizacion", {"CT", false}},         {"Orden de Pedido", {"PD", false}},
    {"Remision de Venta", {"RV", false}},  {"Factura de Venta", {"FV", false}},
    {"Orden de Compra", {"OC", true}},     {"Remision de Compra", {"RC", true}},
    {"Factura de Compra", {"FC", true}}};

const char* const kDistribuidor = "Velquor NET R.U.N.O. Celular: 3001234567 www.velquor.co";

// What the printing screen of each other template answers: what every list print answers
// (the company, the branch, the distributor), and its own. A template missing here fails the
// check until its screen's variables are added.
struct ScreenAnswers {
  std::vector<std::pair<std::string, std::string>> variables;
};

ScreenAnswers listAnswers(const std::string& name, const std::string& empresa, const std::string& sucursal) {
  ScreenAnswers answers{{{"Empresa", empresa}, {"Sucursal", sucursal}, {"Distribuidor", kDistribuidor}}};
  auto add = [&](std::vector<std::pair<std::string, std::string>> own) {
    answers.variables.insert(answers.variables.end(), own.begin(), own.end());
    return answers;
  };
  if (name == "Listado de usuarios") return answers;
  if (name == "Listado de terceros") return add({{"Rol", "Cliente"}});
  if (name == "Listado de productos") return add({{"Permiso", "VerCosto"}});
  if (name == "Informe de auditoria de usuarios")
    return add({{"RegistroAfectado", "%"}, {"ModuloAfectado", "%"}, {"Usuario", "%"}, {"Desde", "2024-01-01"},
                {"Hasta", "2030-12-31"}});
  ADD_FAILURE() << name << ".fr3: the check does not know the variables its screen answers";
  return {};
}

// The demonstration company (few products and third parties) with an invoicing resolution,
// and in it every commercial type as document 1 with nine lines of every VAT class and all
// four withholdings, and document 2 voided.
class DemoCompany {
public:
  DemoCompany() {
    const std::string tag = std::to_string(std::random_device{}() % 9000000 + 1000000);
    identity_.razonSocial = "Plantillas " + tag + " S.A.S.";
    identity_.nit = demo::withCheckDigit("93" + tag);
    identity_.usuarios = {{"plantillas." + tag + "@velquor.test", "7" + tag, "Revisora de Plantillas", "Gerente",
                           "Maestro", "Todas"}};
    identity_.products = 30;
    identity_.customers = 6;
    identity_.suppliers = 4;
    site_ = std::make_shared<common::Site>();
    site_->startFolder = vq::test::startFolder();
    site_->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
    db::Connection manager(vq::test::serverSettings());
    server::ensureManager(manager);
    database_ = demo::prepareDemo(site_, identity_, [](std::string_view) {}).database;
    db::Settings settings = vq::test::serverSettings();
    settings.database = database_;
    connection_ = std::make_unique<db::Connection>(settings);
    empresa_ = connection_->query("SELECT RazonSocial FROM empresas ORDER BY Id LIMIT 1").one()[0].text();
    sucursal_ = connection_->query("SELECT Nombre FROM sucursales WHERE Empresa = :Empresa ORDER BY Id LIMIT 1")
                    .bind("Empresa", empresa_).one()[0].text();
    connection_->query("INSERT INTO resoluciones (Empresa, Sucursal, Tipo, Numero, Fecha, Prefijo, Desde, Hasta) "
                       "VALUES (:Empresa, :Sucursal, 'COMPUTADOR', '18764000012345', '2024-01-10', 'FV', 1, 5000)")
        .bind("Empresa", empresa_).bind("Sucursal", sucursal_).execute();
    for (const auto& [name, type] : kDocuments) {
      seedDocument(type, 1, 9, "Registrada");
      seedDocument(type, 2, 2, "Anulada");
    }
  }
  ~DemoCompany() { demo::removeAccount(*site_, database_, identity_.nit); }

  db::Connection& connection() { return *connection_; }
  const std::string& empresa() const { return empresa_; }
  const std::string& sucursal() const { return sucursal_; }

private:
  demo::Identity identity_;
  std::shared_ptr<common::Site> site_;
  std::string database_, empresa_, sucursal_;
  std::unique_ptr<db::Connection> connection_;

  std::string firstOf(const std::string& sql) { return connection_->query(sql).one()[0].text(); }

  void seedDocument(const DocumentType& type, int numero, int lines, const std::string& estado) {
    db::Connection& c = *connection_;
    const std::string tercero = firstOf(type.purchase
        ? "SELECT NumeroIdentificacion FROM terceros WHERE Categoria LIKE '%Proveedor%' ORDER BY Id LIMIT 1"
        : "SELECT NumeroIdentificacion FROM terceros WHERE Categoria LIKE '%Cliente%' ORDER BY Id LIMIT 1");
    const std::string usuario = firstOf("SELECT NumeroIdentificacion FROM usuarios ORDER BY Id LIMIT 1");
    c.query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Remision, "
            "FacturaProveedor, Fecha, Hora, Vencimiento, Usuario, Vendedor, Tercero, Observaciones, ReteFuente, "
            "ReteIca, ReteIva, ReteCree) VALUES (:Estado, :Empresa, :Sucursal, :Documento, :Numero, '7', 'FP-881', "
            "'2024-03-09', '14:05:00', '2024-04-08', :Usuario, :Usuario, :Tercero, 'Entregar en la portería', 2.5, "
            "9.66, 15, 0.4)")
        .bind("Estado", estado).bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Documento", type.code)
        .bind("Numero", numero).bind("Usuario", usuario).bind("Tercero", tercero)
        .execute();
    static const char* const kClasses[] = {"19", "5", "0", "Excluido", "Excento"};
    const std::vector<db::Row> products =
        c.query("SELECT Plu, Nombre, PrecioPublico FROM productos ORDER BY Id LIMIT :Lineas").bind("Lineas", lines).all();
    for (std::size_t i = 0; i < products.size(); ++i) {
      const double price = std::max(100.0, std::round(products[i][2].number()));
      c.query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad, "
              "Precio, PrecioConDescuento, Iva) VALUES (:Empresa, :Sucursal, :Documento, :Numero, :Plu, :Plu, :Nombre, "
              ":Cantidad, :Precio, :Precio, :Iva)")
          .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Documento", type.code).bind("Numero", numero)
          .bind("Plu", products[i][0].text()).bind("Nombre", products[i][1].text())
          .bind("Cantidad", static_cast<double>(i % 3 + 1)).bind("Precio", price).bind("Iva", kClasses[i % 5])
          .execute();
    }
    c.query("CALL totaliza_documentos(:Empresa, :Sucursal, :Documento, :Numero)")
        .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Documento", type.code).bind("Numero", numero)
        .execute();
    const double total = c.query("SELECT Total FROM documentos_maestro WHERE Empresa = :Empresa AND "
                                 "Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero")
                             .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Documento", type.code)
                             .bind("Numero", numero).one()[0].number();
    c.query("UPDATE documentos_maestro SET Letras = :Letras, Efectivo = :Total WHERE Empresa = :Empresa AND "
            "Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero")
        .bind("Letras", common::letras(total)).bind("Total", total).bind("Empresa", empresa_)
        .bind("Sucursal", sucursal_).bind("Documento", type.code).bind("Numero", numero)
        .execute();
  }
};

fs::path originales() {
  const char* source = std::getenv("VQ_SOURCE_DIR");
  return fs::path(source ? source : ".") / "reports" / "Originales";
}

std::vector<fs::path> shippedTemplates() {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(originales()))
    if (entry.path().extension() == ".fr3") found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

class TemplateCheck : public ::testing::Test {
protected:
  static void SetUpTestSuite() { company_ = new DemoCompany(); }
  static void TearDownTestSuite() {
    delete company_;
    company_ = nullptr;
  }
  static DemoCompany* company_;

  test::Scratch scratch;

  // Papel empty: left unanswered.
  PrintRequest request(const fs::path& path, int numero, const std::string& papel) {
    const std::string name = path.stem().string();
    PrintRequest r;
    r.templatePath = path;
    r.outputPath = scratch.path(name + " " + std::to_string(numero) + " " + papel + ".pdf");
    r.runQuery = queryRunner(company_->connection());
    if (auto document = kDocuments.find(name); document != kDocuments.end()) {
      const std::string number = std::to_string(numero);
      r.variables = {{"Empresa", company_->empresa()}, {"Sucursal", company_->sucursal()},
                     {"Documento", document->second.code}, {"Numero", number},
                     {"Barcode", "(EMP)" + company_->empresa() + "(SUC)" + company_->sucursal() + "(NUM)" + number +
                                     "(DOC)" + document->second.code},
                     {"Distribuidor", kDistribuidor}, {"RegimenTributario", "Régimen común"}};
    } else {
      for (auto& [variable, value] : listAnswers(name, company_->empresa(), company_->sucursal()).variables)
        r.variables.emplace_back(variable, value);
    }
    if (!papel.empty()) r.variables.emplace_back("Papel", papel);
    return r;
  }
};

DemoCompany* TemplateCheck::company_ = nullptr;

TEST_F(TemplateCheck, EveryTemplatePrintsCleanlyInEveryPaper) {
  const std::vector<fs::path> templates = shippedTemplates();
  ASSERT_FALSE(templates.empty()) << originales();
  for (const fs::path& path : templates) {
    const std::string name = path.stem().string();
    const bool commercial = kDocuments.count(name) > 0;
    for (const std::string papel : {"Carta", "Media Carta", "Pos", ""}) {
      SCOPED_TRACE(name + " in '" + papel + "'");
      const PrintResult result = print(request(path, 1, papel));
      ASSERT_TRUE(result.ok) << result.error;
      for (const std::string& warning : result.warnings) ADD_FAILURE() << "warning: " << warning;
      for (const std::string& variable : result.unanswered)
        if (!(variable == "Papel" && papel.empty())) ADD_FAILURE() << "unanswered variable: " << variable;
      // Nine lines with every VAT row and withholding fit one half sheet.
      if (commercial && papel == "Media Carta") {
        EXPECT_EQ(result.pages, 1);
      }
    }
  }
}

TEST_F(TemplateCheck, VoidedDocumentsPrintTheirStamp) {
  for (const auto& [name, type] : kDocuments) {
    SCOPED_TRACE(name);
    const PrintRequest r = request(originales() / (name + ".fr3"), 2, "Carta");
    const PrintResult result = print(r);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    EXPECT_NE(test::PdfProbe(r.outputPath).rawText().find("Anulada"), std::string::npos);
  }
}

TEST_F(TemplateCheck, EachDocumentNamesItselfAndItsCounterpart) {
  for (const auto& [name, type] : kDocuments) {
    SCOPED_TRACE(name);
    for (const std::string papel : {"Carta", "Media Carta", "Pos"}) {
      const PrintRequest r = request(originales() / (name + ".fr3"), 1, papel);
      ASSERT_TRUE(print(r).ok);
      std::string title = name;
      std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
      const std::string text = test::PdfProbe(r.outputPath).text();
      EXPECT_NE(text.find(title), std::string::npos) << text;
      EXPECT_NE(text.find(type.purchase ? "Proveedor:" : "Cliente:"), std::string::npos) << text;
      EXPECT_EQ(text.find(type.purchase ? "Cliente:" : "Proveedor:"), std::string::npos) << text;
      EXPECT_EQ(text.find("Factura proveedor No. FP-881") != std::string::npos,
                papel != "Pos" && (type.code == "RC" || type.code == "FC")) << text;
      EXPECT_EQ(text.find("Resolución") != std::string::npos, type.code == "FV") << text;
    }
  }
}

}  // namespace
}  // namespace report
