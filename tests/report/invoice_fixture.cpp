/*
 * Seeds a company database with one company and its sales invoices, and builds the print request
 * for the shipped invoice template over that data. seedCompany must run first: it creates the
 * document tables and the company, branch, users, customer and resolutions that seedInvoice's rows
 * refer to by name and key. seedInvoice writes the detail lines first, then a header whose totals
 * it derives from those lines. invoiceRequest passes the same company, branch and document type as
 * report variables and lets the template run its own queries on the connection. Both seeders build
 * user keys from the same suffix, so the header's keys match the seeded users.
 */
#include "invoice_fixture.h"

#include <cmath>

#include "common/amount_in_words.h"
#include "report/db_source.h"

namespace report::test {
namespace {

// Hex digits, two per byte, that bytesOf turns into the raw bytes seedCompany stores as the
// company's logo in fotografias.
const char* const kLogoJpegHex =
    "FFD8FFE000104A46494600010100000100010000FFDB0043000503040404030504040405050506070C08070707070F0B"
    "0B090C110F1212110F111113161C1713141A1511111821181A1D1D1F1F1F13172224221E241C1E1F1EFFDB0043010505"
    "050706070E08080E1E1411141E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E"
    "1E1E1E1E1E1E1E1E1E1E1E1E1E1EFFC00011080024003C03012200021101031101FFC400160001010100000000000000"
    "000000000000000607FFC400191000030003000000000000000000000000001462031352FFC400190101000203000000"
    "000000000000000000000205030607FFC400161101010100000000000000000000000000001114FFDA000C0301000211"
    "0311003F00D41FA0FD12AFD07E8E3B9DBED553F41FA255FA0FD0CE5553F41FA255FA0FD0CE5553F41FA255FA0FD0CE54"
    "ABF41FA255FA0FD1779D8EAA9FA0FD12AFD07E8672AA9FA0FD12AFD07E8672AA9FA0FD12AFD07E8672A73764E86EC9D0"
    "059C40DD93A1BB2740081BB2743764E80103764E86EC9D0020FFD9";

// Reads the text two hex digits at a time, one byte per pair. The i + 1 bound skips a trailing odd
// digit, an empty string gives no bytes, and a pair std::stoi cannot read makes it throw.
std::string bytesOf(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Tables of the documents module, as the templates read them, for company scripts that do
// not hold them yet; an existing table is used as it is.
const char* const kDocumentTables = R"sql(
CREATE TABLE IF NOT EXISTS terceros (
  Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, NumeroIdentificacion VARCHAR(20) NOT NULL,
  Nombre VARCHAR(50) NOT NULL DEFAULT '', Direccion VARCHAR(100) NOT NULL DEFAULT '',
  Barrio VARCHAR(50) NOT NULL DEFAULT '', Ciudad VARCHAR(20) NOT NULL DEFAULT '',
  TelefonoFijo VARCHAR(50) NOT NULL DEFAULT '', TelefonoMovil VARCHAR(20) NOT NULL DEFAULT '',
  CorreoElectronico VARCHAR(50) NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS resoluciones (
  Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, Empresa VARCHAR(20), Sucursal VARCHAR(50), Tipo VARCHAR(50),
  Numero VARCHAR(20), Fecha DATE, Prefijo VARCHAR(10), Desde INT, Hasta INT, Observaciones VARCHAR(50));
CREATE TABLE IF NOT EXISTS documentos_maestro (
  Estado VARCHAR(20) DEFAULT 'Registrada', Empresa VARCHAR(50) NOT NULL, Sucursal VARCHAR(50) NOT NULL,
  Documento VARCHAR(2) NOT NULL, Numero INT NOT NULL, Remision VARCHAR(20) DEFAULT '0', Fecha DATE, Hora TIME,
  Vencimiento DATE, Usuario VARCHAR(20) DEFAULT '', Vendedor VARCHAR(20) DEFAULT '', Tercero VARCHAR(20) DEFAULT '',
  Observaciones VARCHAR(255), SubTotal DOUBLE(100,2) DEFAULT 0, Descuento DOUBLE(100,2) DEFAULT 0,
  Iva DOUBLE(100,2) DEFAULT 0, ReteFuente DOUBLE(100,2) DEFAULT 0, ReteIca DOUBLE(100,2) DEFAULT 0,
  ReteIva DOUBLE(100,2) DEFAULT 0, ReteCree DOUBLE(100,2) DEFAULT 0, Total DOUBLE(100,2) DEFAULT 0,
  Letras VARCHAR(255) DEFAULT '', Efectivo DOUBLE(100,2) DEFAULT 0, Cambio DOUBLE(100,2) DEFAULT 0,
  Credito DOUBLE(100,2) DEFAULT 0, Cheque DOUBLE(100,2) DEFAULT 0, Tarjeta DOUBLE(100,2) DEFAULT 0,
  Consignacion DOUBLE(100,2) DEFAULT 0, Bono DOUBLE(100,2) DEFAULT 0,
  PRIMARY KEY (Empresa, Sucursal, Documento, Numero));
CREATE TABLE IF NOT EXISTS documentos_detalle (
  Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, Empresa VARCHAR(50), Sucursal VARCHAR(50), Documento VARCHAR(2),
  Numero INT, Codigo VARCHAR(20), Plu VARCHAR(20), Nombre VARCHAR(100), Cantidad DOUBLE(100,2),
  Precio DOUBLE(100,2), Descuento DOUBLE(100,2), PrecioConDescuento DOUBLE(100,2), Iva VARCHAR(20),
  Observaciones VARCHAR(255));
)sql";

// Rounds to whole cents with std::round, so a quotient such as a tax base is stored with two
// decimals.
double cents(double x) { return std::round(x * 100) / 100; }

}  // namespace

// Only the document tables are created here; the empresas, fotografias, sucursales and usuarios
// tables must already exist.
void seedCompany(db::Connection& c, const std::string& userSuffix) {
  // Runs first so that the terceros, resoluciones and document inserts below find their tables.
  c.runScript(kDocumentTables);
  c.query("INSERT INTO empresas (TipoIdentificacion, NumeroIdentificacion, RazonSocial, NombreLegal, CorreoElectronico, "
          "RegimenTributario) VALUES ('Nit', '900123456', 'Panadería Sol', 'Panadería Sol S.A.S.', 'ventas@sol.co', "
          "'Régimen común')").execute();
  // The logo is linked to the company through its identification number in Enlace, not through its
  // name.
  c.query("INSERT INTO fotografias (Modulo, Enlace, Imagen, Tipo) VALUES ('Empresas', '900123456', :Imagen, 'Logo')")
      .bind("Imagen", db::Blob{bytesOf(kLogoJpegHex)})
      .execute();
  c.query("INSERT INTO sucursales (Nombre, Direccion, Ciudad, TelefonoFijo, Empresa) VALUES "
          "('Principal', 'Calle 45 # 12-30', 'BOGOTA - Bogota D. C.', '6013456789', 'Panadería Sol')").execute();
  // One statement inserts both users. Each named parameter appears twice but is bound once, so
  // each user's key and the local part of its e-mail stay equal.
  c.query("INSERT INTO usuarios (NumeroIdentificacion, Nombre, CorreoElectronico) VALUES "
          "(:Usuario, 'Ana Gómez', CONCAT(:Usuario, '@sol.co')), (:Vendedor, 'Carlos Pérez', CONCAT(:Vendedor, '@sol.co'))")
      .bind("Usuario", "U" + userSuffix)
      .bind("Vendedor", "V" + userSuffix)
      .execute();
  c.query("INSERT INTO terceros (NumeroIdentificacion, Nombre, Direccion, Ciudad) VALUES "
          "('79123456', 'Distribuidora El Trigal', 'Carrera 7 # 80-15', 'CALI - Valle')").execute();
  // The two resolutions cover numbers 1–1000 and 1001–5000. invoice_test expects the second one's
  // number and range on invoice 12, although 12 lies in the first range.
  c.query("INSERT INTO resoluciones (Empresa, Sucursal, Tipo, Numero, Fecha, Prefijo, Desde, Hasta) VALUES "
          "('Panadería Sol', 'Principal', 'COMPUTADOR', '18760000001', '2023-01-15', 'FV', 1, 1000), "
          "('Panadería Sol', 'Principal', 'COMPUTADOR', '18764000012345', '2024-01-10', 'FV', 1001, 5000)").execute();
}

// Each line's amount is quantity times price, VAT included. seedCompany must have run already,
// since the rows name its company, branch, customer and users.
void seedInvoice(db::Connection& c, int numero, const std::vector<InvoiceLine>& lines, const std::string& userSuffix,
                 double reteFuente) {
  double subTotal = 0, total = 0;
  for (const InvoiceLine& line : lines) {
    const double amount = line.cantidad * line.precio;
    // Only the exact strings Excluido and Excento are untaxed. Any other iva must be a number
    // std::stod can read, and 0 leaves the amount as its own base.
    const bool taxed = line.iva != "Excluido" && line.iva != "Excento";
    total += amount;
    // Takes the VAT back out of a gross amount. With the test's lines, 2 × 11900 = 23800 gives
    // 23800 / 119 × 100 = 20000, and 3 × 2100 = 6300 gives 6000. The excluded 5000 stays whole, so
    // subTotal is 31000 and total is 35100.
    subTotal += taxed ? amount / (100 + std::stod(line.iva)) * 100 : amount;
    c.query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad, Precio, "
            "Descuento, PrecioConDescuento, Iva, Observaciones) VALUES ('Panadería Sol', 'Principal', 'FV', :Numero, "
            ":Plu, :Plu, :Nombre, :Cantidad, :Precio, 0, :Precio, :Iva, :Observaciones)")
        .bind("Numero", numero).bind("Plu", line.plu).bind("Nombre", line.nombre).bind("Cantidad", line.cantidad)
        .bind("Precio", line.precio).bind("Iva", line.iva).bind("Observaciones", line.observaciones)
        .execute();
  }
  // The header is written after its lines. Iva is total minus subTotal (35100 − 31000 = 4100 in
  // the example), and Efectivo repeats the total. ReteFuente is stored as passed, without
  // rounding, and Letras spells the unrounded total. The other money columns keep their zero
  // defaults.
  c.query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Hora, Vencimiento, "
          "Usuario, Vendedor, Tercero, SubTotal, Iva, ReteFuente, Total, Letras, Efectivo) VALUES "
          "('Registrada', 'Panadería Sol', 'Principal', 'FV', :Numero, '2024-03-09', '14:05:00', '2024-04-08', "
          ":Usuario, :Vendedor, '79123456', :SubTotal, :Iva, :ReteFuente, :Total, :Letras, :Total)")
      .bind("Numero", numero).bind("Usuario", "U" + userSuffix).bind("Vendedor", "V" + userSuffix)
      .bind("SubTotal", cents(subTotal)).bind("Iva", cents(total - subTotal)).bind("ReteFuente", reteFuente)
      .bind("Total", cents(total)).bind("Letras", common::letras(total))
      .execute();
}

PrintRequest invoiceRequest(db::Connection& connection, int numero, const std::string& papel,
                            const std::filesystem::path& output) {
  PrintRequest request;
  // Without VQ_SOURCE_DIR, the template path is resolved from the working directory.
  const char* source = std::getenv("VQ_SOURCE_DIR");
  request.templatePath = std::filesystem::path(source ? source : ".") / "reports/Originales/Factura de Venta.fr3";
  request.outputPath = output;
  const std::string number = std::to_string(numero);
  // Barcode joins company, branch, number and document type behind markers; the QR test overwrites
  // this entry to try other marks.
  request.variables = {{"Empresa", "Panadería Sol"}, {"Sucursal", "Principal"}, {"Documento", "FV"},
                       {"Numero", number}, {"Barcode", "(EMP)Panadería Sol(SUC)Principal(NUM)" + number + "(DOC)FV"},
                       {"Distribuidor", "Velquor NET R.U.N.O. Celular: 3001234567 www.velquor.co"},
                       {"RegimenTributario", "Régimen común"}};
  // An empty papel adds no Papel variable, which leaves the paper to the template's own default.
  if (!papel.empty()) request.variables.emplace_back("Papel", papel);
  // The runner queries through connection whenever the template asks, so the connection must
  // outlive the returned request.
  request.runQuery = queryRunner(connection);
  return request;
}

}  // namespace report::test
