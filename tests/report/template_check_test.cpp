// Every template shipped in reports/Originales/ (found when the test runs, so templates added
// later are checked too) printed against a demonstration company with documents of every
// type and inventory movements of every kind, in each paper and with the paper unanswered. A template fails on any engine warning,
// any variable it reads that its screen does not answer, and any object outside its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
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

// code is what goes into documentos_maestro.Documento. purchase picks a supplier as the third
// party and makes the print show "Proveedor:" instead of "Cliente:".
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

// Inventory movement documents by their template's name: code and the prefix of their tables.
struct MovementType {
  // code is the movement's code. tables is the prefix that forms the "_maestro" and "_detalle"
  // tables and, after "totaliza_", the procedure that totals the movement.
  std::string code, tables;
};
// Keys are template file names without ".fr3". Each movement gets a registered number 1 and a
// voided number 2 in DemoCompany.
const std::map<std::string, MovementType> kMovements = {
    {"Entrada de productos", {"EP", "entradas"}}, {"Salida de productos", {"SP", "salidas"}},
    {"Ajuste de inventario", {"AJ", "ajustes"}}, {"Traslado de productos", {"TR", "traslados"}}};

// Gives the document's code for a template named after a commercial or movement document. nullopt
// marks a list report, whose variables come from listAnswers instead.
std::optional<std::string> documentCode(const std::string& name) {
  if (auto d = kDocuments.find(name); d != kDocuments.end()) return d->second.code;
  if (auto m = kMovements.find(name); m != kMovements.end()) return m->second.code;
  return std::nullopt;
}

// Sent as Distribuidor to every template, documents and lists alike.
const char* const kDistribuidor = "Velquor NET R.U.N.O. Celular: 3001234567 www.velquor.co";

// What the printing screen of each other template answers: what every list print answers
// (the company, the branch, the distributor), and its own, with the rows a screen hands in
// (made here by a query over the demonstration company). A template missing here fails the
// check until its screen's variables are added.
struct ScreenAnswers {
  // Name and value pairs copied into PrintRequest::variables in this order.
  std::vector<std::pair<std::string, std::string>> variables;
  // Each SELECT runs through the company's connection when the request is built, and its rows go
  // in under the alias.
  std::vector<std::pair<std::string, std::string>> rowSets;  // alias, SELECT giving its rows
};

// Kardex rows: every entry line in, every exit line out, with a running balance that goes
// below zero.
const char* const kKardexRows =
    "SELECT p.Id, p.Plu, p.Nombre, p.Grupo, m.Fecha, m.Hora, CONCAT('EP-', m.Numero) AS Documento, "
    "d.Cantidad AS Entradas, d.Costo AS CostoEntradas, 0 AS Salidas, 0 AS CostoSalidas, d.Cantidad - 2 AS Saldo, "
    "d.Bodega, p.Costo AS CostoActual FROM entradas_detalle d JOIN entradas_maestro m ON m.Empresa = d.Empresa "
    "AND m.Sucursal = d.Sucursal AND m.Numero = d.Numero JOIN productos p ON p.Plu = d.Plu "
    "UNION ALL SELECT p.Id, p.Plu, p.Nombre, p.Grupo, m.Fecha, m.Hora, CONCAT('SP-', m.Numero), 0, 0, d.Cantidad, "
    "d.Costo, -d.Cantidad, d.Bodega, p.Costo FROM salidas_detalle d JOIN salidas_maestro m ON m.Empresa = d.Empresa "
    "AND m.Sucursal = d.Sucursal AND m.Numero = d.Numero JOIN productos p ON p.Plu = d.Plu "
    "ORDER BY Plu, Fecha, Hora, Id";

// The product analyses' rows: every line of the two document types (of any state, so that
// some rows repeat), and their totals per product and per a product column.
std::string movementLines(const std::string& codes, const std::string& quantity) {
  // Sales put the quantity in Salidas and 0 in Entradas; any other quantity name does the reverse.
  // codes lands inside IN (...) as given, so callers pass quoted codes such as "'RV', 'FV'".
  const bool sales = quantity == "Salidas";
  return "SELECT m.Vendedor, m.Tercero, d.Plu, d.Codigo, m.Fecha, m.Hora, CONCAT(m.Documento, '-', m.Numero) AS "
         "Documento, " + std::string(sales ? "0 AS Entradas, " : "d.Cantidad AS Entradas, ") + "d.Costo, " +
         (sales ? "d.Cantidad AS Salidas, " : "0 AS Salidas, ") +
         "d.PrecioConDescuento AS PrecioVenta, 0 AS Saldo, d.Bodega, p.Id, p.Nombre, p.Grupo, p.Costo AS CostoActual, "
         "t.Nombre AS NombreTercero FROM documentos_detalle d JOIN documentos_maestro m ON m.Empresa = d.Empresa "
         "AND m.Sucursal = d.Sucursal AND m.Documento = d.Documento AND m.Numero = d.Numero "
         "JOIN productos p ON p.Plu = d.Plu LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero "
         "WHERE d.Documento IN (" + codes + ") ORDER BY m.Fecha, m.Hora, d.Id";
}

std::string movementTotals(const std::string& codes, const std::string& quantity, const std::string& by) {
  // Grouping by Plu keeps one row per product and takes name and group through MAX, since neither
  // is grouped. Any other column groups by p.<column> alone: "Grupo" gives SELECT p.Grupo,
  // SUM(d.Cantidad) AS Salidas ... GROUP BY p.Grupo.
  const std::string key = by == "Plu" ? "d.Plu, MAX(p.Nombre) AS Nombre, MAX(p.Grupo) AS Grupo" : "p." + by;
  return "SELECT " + key + ", SUM(d.Cantidad) AS " + quantity + ", SUM(d.Costo * d.Cantidad) AS Costo, "
         "SUM(d.PrecioConDescuento * d.Cantidad) AS PrecioVenta FROM documentos_detalle d JOIN productos p ON "
         "p.Plu = d.Plu WHERE d.Documento IN (" + codes + ") GROUP BY " + (by == "Plu" ? "d.Plu" : "p." + by);
}

std::vector<std::pair<std::string, std::string>> movementRowSets(const std::string& detail, const std::string& codes,
                                                                 const std::string& quantity) {
  // Every analysis gets its detail alias plus totals per product and per group.
  std::vector<std::pair<std::string, std::string>> sets = {
      {detail, movementLines(codes, quantity)},
      {"TotalesPorProducto", movementTotals(codes, quantity, "Plu")},
      {"TotalesPorGrupo", movementTotals(codes, quantity, "Grupo")}};
  // Only sales add totals per brand and per maker.
  if (quantity == "Salidas") {
    sets.emplace_back("TotalesPorMarca", movementTotals(codes, quantity, "Marca"));
    sets.emplace_back("TotalesPorFabricante", movementTotals(codes, quantity, "Fabricante"));
  }
  return sets;
}

// Products below two units, some negative.
const char* const kOutOfStockRows =
    "SELECT Plu, CodigoBarras, Referencia, Nombre, Marca, Grupo, Costo, PrecioPublico, 1 - Id % 3 AS StockInformado "
    "FROM productos ORDER BY Nombre";

// Starts from the company, branch and distributor that every list receives, and returns at the
// first name that matches. An unknown name records a test failure and returns empty answers.
ScreenAnswers listAnswers(const std::string& name, const std::string& empresa, const std::string& sucursal) {
  ScreenAnswers answers{{{"Empresa", empresa}, {"Sucursal", sucursal}, {"Distribuidor", kDistribuidor}}, {}};
  // add appends the list's own variables after the common three, replaces rowSets, and returns a
  // copy of answers.
  auto add = [&](std::vector<std::pair<std::string, std::string>> own,
                 std::vector<std::pair<std::string, std::string>> rows = {}) {
    answers.variables.insert(answers.variables.end(), own.begin(), own.end());
    answers.rowSets = std::move(rows);
    return answers;
  };
  // The users list needs only the common three.
  if (name == "Listado de usuarios") return answers;
  if (name == "Listado de terceros") return add({{"Rol", "Cliente"}});
  if (name == "Listado de productos") return add({{"Permiso", "VerCosto"}});
  if (name == "Informe de auditoria de usuarios")
    return add({{"RegistroAfectado", "%"}, {"ModuloAfectado", "%"}, {"Usuario", "%"}, {"Desde", "2024-01-01"},
                {"Hasta", "2030-12-31"}});
  // Both ledgers share one query of at most 60 rows. The alias is cxc for Cartera por cobrar and
  // cxp for Cartera por pagar.
  if (name == "Cartera por cobrar" || name == "Cartera por pagar")
    return add({{"Tercero", "%%"}, {"Vendedor", "%%"}, {"Zona", "%%"}},
               {{name == "Cartera por cobrar" ? "cxc" : "cxp",
                 "SELECT CONCAT(m.Documento, '-', m.Numero) AS NumeroDocumento, m.Fecha AS FechaDocumento, "
                 "m.Vencimiento AS FechaVencimiento, 'Ventas a crédito' AS TipoCredito, m.Total AS TotalDocumento, "
                 "m.Total AS ValorCredito, 0 AS ValorIngreso, 0 AS Devolucion, m.Total - 5 AS Saldo, "
                 "GREATEST(DATEDIFF(CURDATE(), m.Vencimiento), 0) AS DiasVencidos, m.Tercero, t.Nombre, "
                 "t.TelefonoFijo, t.TelefonoMovil, t.Direccion, t.Barrio, t.Ciudad, t.CorreoElectronico, "
                 "'' AS NombreVendedor FROM documentos_maestro m JOIN terceros t ON t.NumeroIdentificacion = "
                 "m.Tercero ORDER BY m.Tercero, m.Fecha LIMIT 60"}});
  // Kardex answers per transaction here; the Kardex test below sets Saldos itself.
  if (name == "Kardex")
    return add({{"Grupo", "Todos"}, {"Bodega", "Todas"}, {"Plu", "%%"}, {"Saldos", "Por transacción y producto"}},
               {{"stock", kKardexRows}});
  // Five units go out of each product, so Saldo is Stock - 5 and is negative for any product with
  // less than five in stock.
  if (name == "Informe de costo de inventario")
    return add({{"Grupo", "Todos"}, {"Bodega", "Todas"}, {"Plu", "%%"}, {"FechaInicial", "01/01/2000"},
                {"FechaFinal", "09/03/2024"}},
               {{"costo", "SELECT Plu, Nombre, Costo AS CostoActual, PrecioPublico AS PrecioActual, Stock AS Entradas, "
                          "5 AS Salidas, Stock - 5 AS Saldo, Costo * Stock AS CostoEntradas, Costo * 5 AS CostoSalidas, "
                          "Costo * (Stock - 5) AS TotalCostoInventario FROM productos ORDER BY Nombre"}});
  if (name == "Informe de existencias")
    return add({{"Grupo", "Todos"}, {"Bodega", "Todas"}, {"Stock", "Stock general"}, {"Plu", "Todos"},
                {"Permiso", "VerCosto"}},
               {{"ConsultaExistencias", "SELECT Plu, Nombre, Stock - 3 AS StockInformado, Costo, PrecioPublico, "
                                        "PrecioCredito, PrecioMayorista, Grupo FROM productos ORDER BY Nombre"}});
  // Variables shared by the three product analyses; movement puts them before each analysis's own.
  const std::vector<std::pair<std::string, std::string>> movementVariables = {
      {"Grupo", "Todos"}, {"Bodega", "Todas"}, {"Plu", "%%"}, {"Tercero", "%%"}, {"Desde", "01/03/2024"},
      {"Hasta", "31/03/2024"}, {"Permiso", "VerCosto"}};
  auto movement = [&](std::vector<std::pair<std::string, std::string>> own,
                      std::vector<std::pair<std::string, std::string>> rows) {
    own.insert(own.begin(), movementVariables.begin(), movementVariables.end());
    return add(std::move(own), std::move(rows));
  };
  // Sold products use the sales codes RV and FV with the quantity in Salidas, which also adds
  // brand and maker totals.
  if (name == "Informe de productos vendidos")
    return movement({{"FormaPago", "Todas"}, {"Marca", "Todos"}, {"Fabricante", "Todos"}, {"Vendedor", "%%"},
                     {"Costos", "Con costos"}},
                    movementRowSets("VentaProductos", "'RV', 'FV'", "Salidas"));
  // Purchased products use RC and FC with the quantity in Entradas.
  if (name == "Informe de productos comprados")
    return movement({{"FormaPago", "Todas"}}, movementRowSets("CompraProductos", "'RC', 'FC'", "Entradas"));
  // The supplier's products read the same purchase rows as the purchased-products report, under
  // their own alias.
  if (name == "Informe de productos de proveedor")
    return movement({}, movementRowSets("ProductosProveedor", "'RC', 'FC'", "Entradas"));
  // Both stock alerts read the same rows. StockInformado = 1 - Id % 3 cycles 1, 0, -1.
  if (name == "Informe de productos agotados" || name == "Informe de productos proximos a agotarse")
    return add({{"Bodega", "Todas"}, {"Permiso", "VerCosto"}}, {{"Consulta", kOutOfStockRows}});
  // Its widest layout: every document with its lines, counted once per document.
  if (name == "Informe de documentos")
    return add({{"Empresas", "Todas"}, {"Sucursales", "Todas"}, {"Tercero", "Todos"}, {"Usuario", "Todos"},
                {"Vendedor", "Todos"}, {"FormaPago", "Todas"}, {"Documento", "Facturas de Venta"},
                {"Opciones", "Con detalle"}, {"Agrupacion", "Por día"}, {"Costos", "Si"}},
               {{"Consulta",
                 "SELECT m.*, t.Nombre AS NombreTercero, u.Nombre AS ProcesadoPor, v.Nombre AS NombreVendedor, d.*, "
                 "ROW_NUMBER() OVER (PARTITION BY m.Empresa, m.Sucursal, m.Numero ORDER BY d.Id) AS NumeroLinea "
                 "FROM documentos_maestro m LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero "
                 "LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario "
                 "LEFT JOIN usuarios v ON v.NumeroIdentificacion = m.Vendedor "
                 "LEFT JOIN documentos_detalle d ON d.Empresa = m.Empresa AND d.Sucursal = m.Sucursal "
                 "AND d.Documento = m.Documento AND d.Numero = m.Numero WHERE m.Documento = 'FV' "
                 "ORDER BY m.Fecha, m.Numero, d.Id"}});
  // A return prints as a document of its own; the list's report takes the list's rows (here
  // made from the demonstration documents, voided ones included).
  if (name == "Devolución")
    return add({{"Documento", "DV"}, {"Numero", "1"},
                {"Barcode", "(EMP)" + empresa + "(SUC)" + sucursal + "(NUM)1(DOC)DV"}});
  // Every demonstration document, voided ones included, highest number first.
  if (name == "Informe de devoluciones")
    return add({{"Documento", "Devoluciones"}},
               {{"Consulta", "SELECT Empresa, Sucursal, Numero, CONCAT(Documento, '-', Numero) AS Documento, Estado, "
                             "Fecha, Hora, 'Devolución de cliente' AS Concepto, SubTotal, Iva, Total, Usuario AS "
                             "ProcesadoPor, Observaciones FROM documentos_maestro ORDER BY Numero DESC"}});
  // Some products without a bar code of their own: their labels carry the Plu instead.
  if (name == "Etiquetas EAN")
    return add({}, {{"dTemp", "SELECT p.Plu, p.CodigoBarras, p.Referencia, p.Nombre, p.Marca, p.Grupo, "
                              "'MUIOO' AS CostoEncriptado, 'MUIOO' AS PrecioPublicoEncriptado, "
                              "'MUIOO' AS PrecioCreditoEncriptado, 'MUIOO' AS PrecioMayoristaEncriptado, p.Costo, "
                              "p.PrecioPublico, p.PrecioCredito, p.PrecioMayorista, NULL AS Imagen, "
                              "IF(p.Id % 5 = 0, '', IFNULL(p.CodigoBarras, '')) AS Ean13 "
                              "FROM productos p ORDER BY p.Id LIMIT 32"}});
  // Fixed rows joined with UNION ALL; the column names come from the first SELECT only.
  if (name == "Arqueo de caja")
    return add({{"vEmpresa", "Todas"}, {"vSucursal", "Todas"}, {"vUsuario", "Todos"}, {"vDesde", "01/03/2024"},
                {"vHasta", "31/03/2024"}},
               {{"Arqueo",
                 "SELECT 'CONS. FACTURAS' AS Tipo, 1 AS Numero, 'FACTURA INICIAL' AS Descripcion, 1.0 AS Valor, "
                 "0 AS Efectivo UNION ALL SELECT 'CONS. FACTURAS', 3, 'TOTAL FACTURAS', 12, 0 "
                 "UNION ALL SELECT 'TRIBUTARIA', 5, 'GRAVADO 19%', 100000, 0 "
                 "UNION ALL SELECT 'ENTRADAS', 2, 'VENTAS EN EFECTIVO', 119000, 1 "
                 "UNION ALL SELECT 'ENTRADAS', 8, 'COMPROBANTES DE INGRESO EN EFECTIVO Cartera ventas', 5000, 1 "
                 "UNION ALL SELECT 'SALIDAS', 2, 'DEVOLUCIONES EN EFECTIVO', 2380, 1"}});
  // codigo is CE or CI and goes both into Documento and the end of the barcode text.
  if (name == "Comprobante de egreso" || name == "Comprobante de ingreso") {
    const std::string codigo = name == "Comprobante de egreso" ? "CE" : "CI";
    return add({{"Documento", codigo}, {"Numero", "1"}, {"RegimenTributario", "Régimen común"},
                {"Barcode", "(EMP)" + empresa + "(SUC)" + sucursal + "(NUM)1(DOC)" + codigo}});
  }
  // One fixed voucher row is crossed with every third party, so the report gets one row per third
  // party. Each row carries the current date and time.
  if (name == "Informe de comprobantes")
    return add({{"Documento", "CI"}, {"Titulo", "Informe de Comprobantes de ingreso"}},
               {{"Comprobantes", "SELECT v.Estado, v.Empresa, v.Sucursal, v.Documento, v.Numero, v.Fecha, v.Hora, "
                                 "v.Total, v.Concepto, v.Observaciones, '' AS ProcesadoPor, t.NumeroIdentificacion AS "
                                 "Tercero, t.Nombre AS NombreTercero FROM terceros t CROSS JOIN (SELECT 'Registrada' AS Estado, 'Una' AS "
                                 "Empresa, 'Centro' AS Sucursal, 'CI' AS Documento, 1 AS Numero, CURDATE() AS Fecha, "
                                 "CURTIME() AS Hora, 1500.5 AS Total, 'Anticipos' AS Concepto, 'Pago' AS "
                                 "Observaciones) v"}});
  // Flags the template by name, so a new list template fails until a branch for it is added above.
  ADD_FAILURE() << name << ".fr3: the check does not know the variables its screen answers";
  return {};
}

// The demonstration company (few products and third parties) with an invoicing resolution,
// and in it every commercial type as document 1 with nine lines of every VAT class and all
// four withholdings, and document 2 voided.
class DemoCompany {
public:
  // A random seven-digit tag (1000000 to 9999999) makes the company name, tax number and user
  // differ from run to run, so runs that share a database server do not collide.
  DemoCompany() {
    const std::string tag = std::to_string(std::random_device{}() % 9000000 + 1000000);
    identity_.razonSocial = "Plantillas " + tag + " S.A.S.";
    // "93" followed by the tag, with its check digit, becomes the NIT the destructor removes the
    // account by.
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
    // The manager schema is ensured before prepareDemo makes the company's database on the same
    // server.
    server::ensureManager(manager);
    // prepareDemo's progress messages are discarded.
    database_ = demo::prepareDemo(site_, identity_, [](std::string_view) {}).database;
    db::Settings settings = vq::test::serverSettings();
    settings.database = database_;
    connection_ = std::make_unique<db::Connection>(settings);
    // The first company and its first branch by Id are the ones every seeded row and every request
    // uses.
    empresa_ = connection_->query("SELECT RazonSocial FROM empresas ORDER BY Id LIMIT 1").one()[0].text();
    sucursal_ = connection_->query("SELECT Nombre FROM sucursales WHERE Empresa = :Empresa ORDER BY Id LIMIT 1")
                    .bind("Empresa", empresa_).one()[0].text();
    // A numbering resolution for prefix FV, numbers 1 to 5000, which covers documents 1 and 2. The
    // print check expects Resolución on FV only.
    connection_->query("INSERT INTO resoluciones (Empresa, Sucursal, Tipo, Numero, Fecha, Prefijo, Desde, Hasta) "
                       "VALUES (:Empresa, :Sucursal, 'COMPUTADOR', '18764000012345', '2024-01-10', 'FV', 1, 5000)")
        .bind("Empresa", empresa_).bind("Sucursal", sucursal_).execute();
    // Each commercial type gets number 1, registered with nine lines, and number 2, voided with
    // two.
    for (const auto& [name, type] : kDocuments) {
      seedDocument(type, 1, 9, "Registrada");
      seedDocument(type, 2, 2, "Anulada");
    }
    // The demo's opening entries make way for the documents the check prints as No. 1 and 2.
    connection_->runScript("DELETE FROM entradas_detalle; DELETE FROM entradas_maestro;");
    for (const auto& [name, type] : kMovements) {
      seedMovement(type, 1, 9, "Registrada");
      seedMovement(type, 2, 2, "Anulada");
    }
  }
  // Removes the account made in the constructor, by its database and NIT.
  ~DemoCompany() { demo::removeAccount(*site_, database_, identity_.nit); }

  db::Connection& connection() { return *connection_; }
  const std::string& empresa() const { return empresa_; }
  const std::string& sucursal() const { return sucursal_; }

private:
  demo::Identity identity_;
  std::shared_ptr<common::Site> site_;
  std::string database_, empresa_, sucursal_;
  std::unique_ptr<db::Connection> connection_;

  // Returns the first column of the single row the query returns, as text.
  std::string firstOf(const std::string& sql) { return connection_->query(sql).one()[0].text(); }

  // Lines as the movement editors store them, in two warehouses, then the header's totals.
  void seedMovement(const MovementType& type, int numero, int lines, const std::string& estado) {
    db::Connection& c = *connection_;
    const std::string usuario = firstOf("SELECT NumeroIdentificacion FROM usuarios ORDER BY Id LIMIT 1");
    // Table names cannot be bound as parameters, so they are built from the prefix and passed
    // through Identifier::checked before quoting.
    const db::Identifier maestro = db::Identifier::checked(type.tables + "_maestro");
    const db::Identifier detalle = db::Identifier::checked(type.tables + "_detalle");
    c.query("INSERT INTO " + maestro.quoted() + " (Empresa, Sucursal, Numero, Estado, Concepto, Usuario, Fecha, Hora, "
            "Observaciones) VALUES (:Empresa, :Sucursal, :Numero, :Estado, 'Conteo de fin de mes', :Usuario, "
            "'2024-03-09', '14:05:00', 'Revisado por bodega')")
        .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Numero", numero).bind("Estado", estado)
        .bind("Usuario", usuario)
        .execute();
    // The first `lines` products by Id. A company with fewer products gets fewer lines.
    const std::vector<db::Row> products =
        c.query("SELECT Plu, Nombre, Costo, Iva, Tipo FROM productos ORDER BY Id LIMIT :Lineas").bind("Lineas", lines).all();
    for (std::size_t i = 0; i < products.size(); ++i) {
      // Quantities cycle 1, 2, 3 and warehouses alternate Principal and Bodega Norte. Nine lines
      // give three of each quantity, spread over both warehouses.
      const double cantidad = static_cast<double>(i % 3 + 1);
      const std::string bodega = i % 2 ? "Bodega Norte" : "Principal";
      std::string sql;
      // Adjustments record 10 in the system and 10 - q counted, so CantidadAjustada is -q: for q =
      // 2, 8 counted and -2 adjusted. Transfers move each line from its warehouse to Bodega Sur.
      // Entries and exits share the plain detail layout.
      if (type.code == "AJ")
        sql = "INSERT INTO ajustes_detalle (Empresa, Sucursal, Numero, Codigo, Plu, Nombre, Bodega, CantidadSistema, "
              "CantidadFisica, CantidadAjustada, Costo, Iva, Tipo) VALUES (:Empresa, :Sucursal, :Numero, :Plu, :Plu, "
              ":Nombre, :Bodega, 10, 10 - :Cantidad, -:Cantidad, :Costo, :Iva, :Tipo)";
      else if (type.code == "TR")
        sql = "INSERT INTO traslados_detalle (Empresa, Sucursal, Numero, Codigo, Plu, Nombre, BodegaOrigen, "
              "BodegaDestino, Cantidad, Costo, Iva, Tipo) VALUES (:Empresa, :Sucursal, :Numero, :Plu, :Plu, :Nombre, "
              ":Bodega, 'Bodega Sur', :Cantidad, :Costo, :Iva, :Tipo)";
      else
        sql = "INSERT INTO " + detalle.quoted() + " (Empresa, Sucursal, Numero, Codigo, Plu, Nombre, Bodega, Cantidad, "
              "Costo, Iva, Tipo) VALUES (:Empresa, :Sucursal, :Numero, :Plu, :Plu, :Nombre, :Bodega, :Cantidad, :Costo, "
              ":Iva, :Tipo)";
      c.query(sql)
          .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Numero", numero)
          .bind("Plu", products[i][0].text()).bind("Nombre", products[i][1].text()).bind("Bodega", bodega)
          .bind("Cantidad", cantidad).bind("Costo", products[i][2].number()).bind("Iva", products[i][3].text())
          .bind("Tipo", products[i][4].text())
          .execute();
    }
    // The table's totaling procedure fills the header only after all its lines exist.
    c.query("CALL " + db::Identifier::checked("totaliza_" + type.tables).quoted() + "(:Empresa, :Sucursal, :Numero)")
        .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Numero", numero)
        .execute();
  }

  void seedDocument(const DocumentType& type, int numero, int lines, const std::string& estado) {
    db::Connection& c = *connection_;
    // Purchases take the first supplier by Id, and sales the first client.
    const std::string tercero = firstOf(type.purchase
        ? "SELECT NumeroIdentificacion FROM terceros WHERE Categoria LIKE '%Proveedor%' ORDER BY Id LIMIT 1"
        : "SELECT NumeroIdentificacion FROM terceros WHERE Categoria LIKE '%Cliente%' ORDER BY Id LIMIT 1");
    const std::string usuario = firstOf("SELECT NumeroIdentificacion FROM usuarios ORDER BY Id LIMIT 1");
    // Every document carries all four withholdings with nonzero rates and the supplier invoice
    // number FP-881. The print check expects that number only for RC and FC outside Pos.
    c.query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Remision, "
            "FacturaProveedor, Fecha, Hora, Vencimiento, Usuario, Vendedor, Tercero, Observaciones, ReteFuente, "
            "ReteIca, ReteIva, ReteCree) VALUES (:Estado, :Empresa, :Sucursal, :Documento, :Numero, '7', 'FP-881', "
            "'2024-03-09', '14:05:00', '2024-04-08', :Usuario, :Usuario, :Tercero, 'Entregar en la portería', 2.5, "
            "9.66, 15, 0.4)")
        .bind("Estado", estado).bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Documento", type.code)
        .bind("Numero", numero).bind("Usuario", usuario).bind("Tercero", tercero)
        .execute();
    // Line i takes class i % 5. Nine lines cover all five classes, the first four twice: 19, 5, 0,
    // Excluido, Excento, 19, 5, 0, Excluido.
    static const char* const kClasses[] = {"19", "5", "0", "Excluido", "Excento"};
    const std::vector<db::Row> products =
        c.query("SELECT Plu, Nombre, PrecioPublico FROM productos ORDER BY Id LIMIT :Lineas").bind("Lineas", lines).all();
    for (std::size_t i = 0; i < products.size(); ++i) {
      // Prices are rounded to whole numbers and are at least 100.
      const double price = std::max(100.0, std::round(products[i][2].number()));
      c.query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad, "
              "Precio, PrecioConDescuento, Iva) VALUES (:Empresa, :Sucursal, :Documento, :Numero, :Plu, :Plu, :Nombre, "
              ":Cantidad, :Precio, :Precio, :Iva)")
          .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Documento", type.code).bind("Numero", numero)
          .bind("Plu", products[i][0].text()).bind("Nombre", products[i][1].text())
          .bind("Cantidad", static_cast<double>(i % 3 + 1)).bind("Precio", price).bind("Iva", kClasses[i % 5])
          .execute();
    }
    // The procedure computes the totals before Total is read back.
    c.query("CALL totaliza_documentos(:Empresa, :Sucursal, :Documento, :Numero)")
        .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Documento", type.code).bind("Numero", numero)
        .execute();
    const double total = c.query("SELECT Total FROM documentos_maestro WHERE Empresa = :Empresa AND "
                                 "Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero")
                             .bind("Empresa", empresa_).bind("Sucursal", sucursal_).bind("Documento", type.code)
                             .bind("Numero", numero).one()[0].number();
    // Letras holds the total in words from common::letras, and Efectivo equals the total.
    c.query("UPDATE documentos_maestro SET Letras = :Letras, Efectivo = :Total WHERE Empresa = :Empresa AND "
            "Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero")
        .bind("Letras", common::letras(total)).bind("Total", total).bind("Empresa", empresa_)
        .bind("Sucursal", sucursal_).bind("Documento", type.code).bind("Numero", numero)
        .execute();
  }
};

// The source tree comes from VQ_SOURCE_DIR, or the working directory when it is unset.
fs::path originales() {
  const char* source = std::getenv("VQ_SOURCE_DIR");
  return fs::path(source ? source : ".") / "reports" / "Originales";
}

std::vector<fs::path> shippedTemplates() {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(originales()))
    if (entry.path().extension() == ".fr3") found.push_back(entry.path());
  // Sorted, so templates are checked in the same order whatever order the directory lists them in.
  std::sort(found.begin(), found.end());
  return found;
}

// Fixture whose company_ is shared by every test in the suite.
class TemplateCheck : public ::testing::Test {
protected:
  // Made by the first test rather than in SetUpTestSuite, so that a company that cannot be made
  // fails the tests instead of skipping them.
  void SetUp() override {
    // Made once, by the first test's SetUp, reused by the rest, and deleted in TearDownTestSuite.
    if (!company_) company_ = new DemoCompany();
  }
  static void TearDownTestSuite() {
    delete company_;
    company_ = nullptr;
  }
  static DemoCompany* company_;

  // Each test's own folder for PDFs and rendered pages.
  test::Scratch scratch;

  // Papel empty: left unanswered.
  PrintRequest request(const fs::path& path, int numero, const std::string& papel) {
    // The file name without ".fr3"; it is the key for documentCode and listAnswers.
    const std::string name = path.stem().string();
    PrintRequest r;
    r.templatePath = path;
    // The output name holds the template, number and paper, so prints within one test do not
    // overwrite each other.
    r.outputPath = scratch.path(name + " " + std::to_string(numero) + " " + papel + ".pdf");
    // The same runner answers the template's own queries and the list row sets below.
    r.runQuery = queryRunner(company_->connection());
    if (auto code = documentCode(name)) {
      const std::string number = std::to_string(numero);
      // Documents get six fixed variables. The barcode text reads (EMP) company (SUC) branch (NUM)
      // number (DOC) code, so number 1 of FV ends in (NUM)1(DOC)FV.
      r.variables = {{"Empresa", company_->empresa()}, {"Sucursal", company_->sucursal()},
                     {"Documento", *code}, {"Numero", number},
                     {"Barcode", "(EMP)" + company_->empresa() + "(SUC)" + company_->sucursal() + "(NUM)" + number +
                                     "(DOC)" + *code},
                     {"Distribuidor", kDistribuidor}, {"RegimenTributario", "Régimen común"}};
    } else {
      const ScreenAnswers answers = listAnswers(name, company_->empresa(), company_->sucursal());
      for (auto& [variable, value] : answers.variables) r.variables.emplace_back(variable, value);
      // Row sets are queried now with no parameters, so each print of a list reads the company's
      // current rows.
      for (auto& [alias, sql] : answers.rowSets) r.rowSets.emplace_back(alias, r.runQuery(sql, {}));
    }
    // Papel goes last, after the document's or screen's answers.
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
    const bool document = documentCode(name).has_value();
    // Four papers; the empty one leaves Papel unanswered.
    for (const std::string papel : {"Carta", "Media Carta", "Pos", ""}) {
      SCOPED_TRACE(name + " in '" + papel + "'");
      const PrintResult result = print(request(path, 1, papel));
      // A print that fails stops the whole test at that template.
      ASSERT_TRUE(result.ok) << result.error;
      for (const std::string& warning : result.warnings) ADD_FAILURE() << "warning: " << warning;
      // An unanswered Papel is excused only in the empty-paper pass; any other unanswered variable
      // fails the template.
      for (const std::string& variable : result.unanswered)
        if (!(variable == "Papel" && papel.empty())) ADD_FAILURE() << "unanswered variable: " << variable;
      // Nine lines (with every VAT row and withholding on a commercial document) fit one half sheet.
      if (document && papel == "Media Carta") {
        EXPECT_EQ(result.pages, 1);
      }
    }
  }
}

TEST_F(TemplateCheck, VoidedDocumentsPrintTheirStamp) {
  std::vector<std::string> names;
  for (const auto& [name, type] : kDocuments) names.push_back(name);
  for (const auto& [name, type] : kMovements) names.push_back(name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Number 2 of each document and movement is the voided one, seeded with two lines.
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
      // Titles are compared in upper case, so "Factura de Venta" is looked for as "FACTURA DE
      // VENTA".
      std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
      const std::string text = test::PdfProbe(r.outputPath).text();
      EXPECT_NE(text.find(title), std::string::npos) << text;
      // Each document shows its own party label and never the other one.
      EXPECT_NE(text.find(type.purchase ? "Proveedor:" : "Cliente:"), std::string::npos) << text;
      EXPECT_EQ(text.find(type.purchase ? "Cliente:" : "Proveedor:"), std::string::npos) << text;
      // The supplier invoice line must appear exactly for RC and FC on Carta and Media Carta, and
      // on no other print.
      EXPECT_EQ(text.find("Factura proveedor No. FP-881") != std::string::npos,
                papel != "Pos" && (type.code == "RC" || type.code == "FC")) << text;
      // Resolución must appear only on FV, the one type with a seeded resolution.
      EXPECT_EQ(text.find("Resolución") != std::string::npos, type.code == "FV") << text;
    }
  }
}

TEST_F(TemplateCheck, MovementDocumentsShowTheirOwnColumnsAndTheirMark) {
  // Text that only the Carta layout must show: adjustments show the Ajustada column, and transfers
  // show the destination Bodega Sur.
  const std::map<std::string, std::string> columns = {{"Entrada de productos", "Cantidad"},
                                                      {"Salida de productos", "Cantidad"},
                                                      {"Ajuste de inventario", "Ajustada"},
                                                      {"Traslado de productos", "Bodega Sur"}};
  for (const auto& [name, type] : kMovements) {
    for (const std::string papel : {"Carta", "Pos"}) {
      SCOPED_TRACE(name + " " + papel);
      const PrintRequest r = request(originales() / (name + ".fr3"), 1, papel);
      ASSERT_TRUE(print(r).ok);
      const std::string text = test::PdfProbe(r.outputPath).text();
      // Pos prints the movement's name before its number; Carta is checked for "No. 1" alone.
      EXPECT_NE(text.find(papel == "Pos" ? name + " No. 1" : "No. 1"), std::string::npos) << text;
      EXPECT_NE(text.find("Procesado por"), std::string::npos) << text;
      EXPECT_NE(text.find("Conteo de fin de mes"), std::string::npos) << text;
      // Number 1 was seeded with nine lines.
      EXPECT_NE(text.find("Items: 9"), std::string::npos) << text;
      // The barcode text must reach the PDF with the movement's code.
      EXPECT_NE(text.find("(DOC)" + type.code), std::string::npos) << text;
      if (papel == "Carta") {
        EXPECT_NE(text.find(columns.at(name)), std::string::npos) << text;
      }
    }
  }
  // The mark is a QR code: a company name of any length fits it.
  const PrintRequest r = request(originales() / "Entrada de productos.fr3", 1, "Carta");
  ASSERT_TRUE(print(r).ok);
  const std::string png = scratch.path("entrada").string();
  // Renders each page at 150 dpi; pdftoppm names page 1 with the suffix -1.png.
  test::run("pdftoppm -r 150 -png '" + r.outputPath.string() + "' '" + png + "'");
  // zbarimg prints each symbol it reads as "QR-Code:" followed by its text. "|| true" gives the
  // command a zero exit status even when nothing is read, so a missing code fails only this
  // expectation.
  EXPECT_NE(test::run("zbarimg -q '" + png + "-1.png' 2>/dev/null || true")
                .find("QR-Code:(EMP)" + company_->empresa() + "(SUC)" + company_->sucursal() + "(NUM)1(DOC)EP"),
            std::string::npos);
}

// "Saldo" heads the balance column and starts each product's "Saldo Final:".
TEST_F(TemplateCheck, TheKardexShowsTheBalanceColumnOnlyPerTransaction) {
  // Both balance modes print the same Kardex, which ends each product with one "Saldo Final:".
  for (const std::string saldos : {"Por producto", "Por transacción y producto"}) {
    SCOPED_TRACE(saldos);
    PrintRequest r = request(originales() / "Kardex.fr3", 1, "");
    // Only the Saldos answer changes from what listAnswers gave.
    for (auto& [variable, value] : r.variables)
      if (variable == "Saldos") value = saldos;
    ASSERT_TRUE(print(r).ok);
    const test::PdfProbe probe(r.outputPath);
    int titles = 0, finals = 0;
    for (const test::Word& w : probe.words()) {
      titles += w.text == "Saldo";
      finals += w.text == "Final:";
    }
    ASSERT_GT(finals, 0);
    // By product, "Saldo" appears only in the Final lines. Per transaction each product also gets
    // a column heading, doubling the count: 4 products give 4 or 8.
    EXPECT_EQ(titles, saldos == "Por producto" ? finals : 2 * finals);
  }
}

// Pixels of the first page whose colour passes `like`.
int pixels(const test::Scratch& scratch, const fs::path& pdf, bool (*like)(int r, int g, int b)) {
  const std::string base = scratch.path("pagina").string();
  // -singlefile renders only the first page, at 60 dpi, to base plus ".ppm".
  test::run("pdftoppm -r 60 -singlefile '" + pdf.string() + "' '" + base + "'");
  std::ifstream in(base + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // One whitespace byte ends the header before the binary pixels; get() skips it.
  in.get();
  // Three bytes per pixel: 510 by 660 pixels take 1009800 bytes.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  int count = 0;
  // Counts the triplets that pass like; the i + 2 bound stops before any partial triplet at the
  // end.
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) count += like(rgb[i], rgb[i + 1], rgb[i + 2]);
  return count;
}

// A strong red: the figures highlighted as negative.
int redPixels(const test::Scratch& scratch, const fs::path& pdf) {
  // Red above 180 with green and blue each below 90.
  return pixels(scratch, pdf, [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; });
}

TEST_F(TemplateCheck, NegativeCostTotalsPrintInRed) {
  // The empty sign keeps Saldo and the cost total positive; "-" negates both for the same three
  // products.
  for (const std::string sign : {"", "-"}) {
    SCOPED_TRACE(sign.empty() ? "positive" : "negative");
    PrintRequest r = request(originales() / "Informe de costo de inventario.fr3", 1, "");
    // Replaces the row set request() built, now limited to three products with every cost column
    // but the total at zero.
    r.rowSets = {{"costo", r.runQuery("SELECT Plu, Nombre, Costo AS CostoActual, PrecioPublico AS PrecioActual, "
                                      "Stock + 1 AS Entradas, 0 AS Salidas, " + sign + "(Stock + 1) AS Saldo, "
                                      "0 AS CostoEntradas, 0 AS CostoSalidas, " + sign + "Costo * (Stock + 1) AS "
                                      "TotalCostoInventario FROM productos ORDER BY Nombre LIMIT 3", {})}};
    const PrintResult result = print(r);
    ASSERT_TRUE(result.ok) << result.error;
    // Red must appear exactly when the totals are negative.
    EXPECT_EQ(redPixels(scratch, r.outputPath) > 0, !sign.empty());
  }
}

// The chart layout of the documents report draws its bars (the sales colour) with no warning,
// with or without the cost series.
TEST_F(TemplateCheck, TheDocumentsReportChartsItsRows) {
  for (const std::string costos : {"Si", "No"}) {
    SCOPED_TRACE(costos);
    PrintRequest r = request(originales() / "Informe de documentos.fr3", 1, "");
    for (auto& [variable, value] : r.variables) {
      // Opciones switches to the chart layout, and Costos decides whether the cost series is
      // drawn.
      if (variable == "Opciones") value = "Con gráficas";
      if (variable == "Costos") value = costos;
    }
    // One row per invoice date, with summed cost, sales and profit.
    r.rowSets = {{"Consulta", r.runQuery("SELECT Fecha, SUM(CostoTotal) AS ValorCosto, SUM(Total) AS ValorVenta, "
                                         "SUM(ValorUtilidad) AS ValorUtilidad FROM documentos_maestro WHERE "
                                         "Documento = 'FV' GROUP BY Fecha ORDER BY Fecha",
                                         {})}};
    const PrintResult result = print(r);
    ASSERT_TRUE(result.ok) << result.error;
    for (const std::string& warning : result.warnings) ADD_FAILURE() << "warning: " << warning;
    const std::string text = test::PdfProbe(r.outputPath).rawText();
    // The chart title is "Costo, ventas y utilidad" with costs and just "Ventas" without.
    EXPECT_NE(text.find(costos == "Si" ? "Costo, ventas y utilidad" : "Ventas"), std::string::npos);
    EXPECT_EQ(text.find("Utilidad") != std::string::npos, costos == "Si");
    // More than 50 pixels lying within 24 of (31, 78, 121) in each channel show that the bars were
    // drawn.
    EXPECT_GT(pixels(scratch, r.outputPath, [](int red, int g, int b) {
                return std::abs(red - 31) < 25 && std::abs(g - 78) < 25 && std::abs(b - 121) < 25;
              }),
              50);
  }
}

}  // namespace
}  // namespace report
