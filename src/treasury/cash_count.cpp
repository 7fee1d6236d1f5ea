/*
 * Builds the cash count for a period. Each Linea is one SQL aggregate over invoices, delivery
 * notes, vouchers or returns. Each is run as an INSERT…SELECT into a scratch table under the
 * caller's filters. Lines with no value are then deleted, and the rest are read in group and line
 * order before the table is dropped. The Variante that incluir selects decides which sections
 * exist and which line number each payment form takes. neto and pagado net the change out of a
 * document's payments, so a cash line does not count change handed back.
 */
#include "treasury/cash_count.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/db_source.h"

namespace treasury::arqueo {

namespace {

// The payment columns in the order of the lines; the change comes off the first that holds money.
constexpr std::array<std::string_view, 6> kFormas = {"Efectivo", "Cheque",       "Credito",
                                                     "Tarjeta",  "Consignacion", "Bono"};

// The enum value is both the Orden column that sorts the report and the index into kTipos, so the
// two lists must stay in step.
enum Grupo { ConsFacturas, ConsRemisiones, Tributaria, Entradas, Salidas };
constexpr std::array<std::string_view, 5> kTipos = {"CONS. FACTURAS", "CONS. REMISIONES", "TRIBUTARIA", "ENTRADAS",
                                                    "SALIDAS"};

// The period's documents come by their date. Left to itself the server merges the date index with
// the state's and so reads every registered document of the company.
constexpr std::string_view kDocumentos = "documentos_maestro m USE INDEX (ix_documentos_maestro_fecha)";

using Numeros = std::array<int, 6>;  // one line number per payment form

// One report line, or one per group when agrupar is set. efectivo marks the cash lines.
struct Linea {
  Grupo grupo;
  int numero;
  std::string etiqueta;
  std::string valor;   // an aggregate, rounded to cents when stored
  std::string origen;  // FROM ... WHERE ... of the header `m`, without the filters
  std::string descripcion = ":Etiqueta";
  std::string agrupar;  // "GROUP BY ...": one line per group
  bool efectivo = false;
};

std::string column(std::string_view alias, std::string_view name) {
  return std::string(alias) + "." + std::string(name);
}

// What form i paid of a document once the change is handed back. A voucher short of its total
// keeps a negative change: money still owed, none handed back.
std::string neto(std::string_view alias, std::size_t i) {
  // The change comes off form i only when i is the first form with money. For Cheque (i = 1) that
  // is "Cheque > 0 AND Efectivo <= 0".
  std::string primera = column(alias, kFormas[i]) + " > 0";
  for (std::size_t j = 0; j < i; ++j) primera += " AND " + column(alias, kFormas[j]) + " <= 0";
  // For example, Efectivo 50000 with Cambio 5000 nets 45000 cash. Cheque 30000 with no cash and
  // Cambio 2000 nets 28000 in cheques. GREATEST keeps a negative change from adding to the form.
  return "(" + column(alias, kFormas[i]) + " - IF(" + primera + ", GREATEST(" + column(alias, "Cambio") + ", 0), 0))";
}

// What every form together paid of a document.
std::string pagado(std::string_view alias) {
  // For example, Efectivo 50000 and Tarjeta 20000 with Cambio 5000 give 65000.
  std::string sql = "(";
  for (std::string_view forma : kFormas) sql += column(alias, forma) + " + ";
  return sql + "0 - GREATEST(" + column(alias, "Cambio") + ", 0))";
}

struct Variante {
  std::string_view venta1, venta2;  // the sales codes read
  bool facturas, remisiones, tributaria, comprobantes;
  bool soloNoFacturadas;  // delivery notes already invoiced are sold through their invoice
  int primerIngreso, primerEgreso;
  Numeros ventas, devoluciones;
};

const Variante& varianteDe(Incluir incluir) {
  static const Variante kTodos{.venta1 = "RV", .venta2 = "FV", .facturas = true, .remisiones = true,
                               .tributaria = true, .comprobantes = true, .soloNoFacturadas = true,
                               .primerIngreso = 8, .primerEgreso = 8, .ventas = {2, 3, 4, 5, 6, 7},
                               .devoluciones = {2, 3, 4, 5, 6, 7}};
  static const Variante kFacturas{.venta1 = "FV", .venta2 = "FV", .facturas = true, .remisiones = false,
                                  .tributaria = true, .comprobantes = true, .soloNoFacturadas = false,
                                  .primerIngreso = 16, .primerEgreso = 15, .ventas = {4, 6, 8, 10, 12, 14},
                                  .devoluciones = {3, 5, 7, 9, 11, 13}};
  static const Variante kRemisiones{.venta1 = "RV", .venta2 = "RV", .facturas = false, .remisiones = true,
                                    .tributaria = false, .comprobantes = false, .soloNoFacturadas = true,
                                    .primerIngreso = 0, .primerEgreso = 0, .ventas = {4, 6, 8, 10, 12, 14},
                                    .devoluciones = {3, 5, 7, 9, 11, 13}};
  switch (incluir) {
    case Incluir::Todos: return kTodos;
    case Incluir::SoloFacturas: return kFacturas;
    // Falls out of the switch, so any value the switch does not name also gets kRemisiones.
    case Incluir::SoloRemisiones: break;
  }
  return kRemisiones;
}

// Every state counts: a voided number was taken too.
void consecutivos(std::vector<Linea>& lineas, Grupo grupo, std::string_view codigo, std::string_view nombre,
                  std::string_view plural) {
  const std::string origen = std::string(kDocumentos) + " WHERE m.Documento = :" + std::string(codigo);
  const std::string n(nombre);
  lineas.push_back({grupo, 1, n + " INICIAL", "MIN(m.Numero)", origen});
  lineas.push_back({grupo, 2, n + " FINAL", "MAX(m.Numero)", origen});
  lineas.push_back({grupo, 3, "TOTAL " + std::string(plural), "COUNT(m.Numero)", origen});
}

void tributaria(std::vector<Linea>& lineas) {
  // Only registered invoices count here, unlike the number ranges.
  const std::string facturas = std::string(kDocumentos) + " WHERE m.Documento = :FV AND m.Estado = :Registrada";
  lineas.push_back({Tributaria, 1, "VENTA EXCENTA", "SUM(m.Excento)", facturas + " AND m.Excento > 0"});
  lineas.push_back({Tributaria, 2, "VENTA EXCLUIDA", "SUM(m.Excluido)", facturas + " AND m.Excluido > 0"});
  lineas.push_back(
      {Tributaria, 3, "VENTA IPOCONSUMO", "SUM(m.Total - m.IpoConsumo)", facturas + " AND m.IpoConsumo > 0"});
  lineas.push_back({Tributaria, 4, "IPOCONSUMO", "SUM(m.IpoConsumo)", facturas + " AND m.IpoConsumo > 0"});
  // Only numeric classes are rates: any other text would stop the statement in strict mode.
  const std::string gravadas =
      "documentos_detalle l JOIN " + std::string(kDocumentos) + " ON m.Empresa = l.Empresa AND m.Sucursal = l.Sucursal"
      " AND m.Documento = l.Documento AND m.Numero = l.Numero WHERE m.Documento = :FV AND m.Estado = :Registrada"
      " AND l.Iva REGEXP '^[0-9]+([.][0-9]+)?$'";
  // The price without VAT. For example, PrecioConDescuento 119 at Iva 19 gives a base of 100 and
  // VAT of 19; two units give 200 taxed and 38 VAT.
  const std::string base = "l.PrecioConDescuento / (100 + l.Iva) * 100";
  // GROUP BY makes one line per rate, labelled with the trailing-space label plus the rate, as
  // "GRAVADO 19%". The filters apply to the invoice header m.
  lineas.push_back({Tributaria, 5, "GRAVADO ", "SUM(l.Cantidad * " + base + ")", gravadas,
                    "CONCAT(:Etiqueta, l.Iva, '%')", "GROUP BY l.Iva"});
  lineas.push_back({Tributaria, 6, "IVA ", "SUM(l.Cantidad * (l.PrecioConDescuento - " + base + "))", gravadas,
                    "CONCAT(:Etiqueta, l.Iva, '%')", "GROUP BY l.Iva"});
}

std::string ventas(const Variante& v) {
  std::string sql = std::string(kDocumentos) + " WHERE m.Documento IN (:Venta1, :Venta2) AND m.Estado = :Registrada";
  // Drops rows whose Factura holds a number with a nonzero digit. "0012" is dropped; "000" is
  // kept.
  if (v.soloNoFacturadas) sql += " AND NOT (m.Factura REGEXP '^[0-9]*[1-9][0-9]*$')";
  return sql;
}

void entradas(std::vector<Linea>& lineas, const Variante& v) {
  static const std::array<std::string_view, 6> kEtiquetas = {
      "VENTAS EN EFECTIVO", "VENTAS EN CHEQUE", "VENTAS A CREDITO", "VENTAS EN TARJETA",
      "VENTAS CONSIGNACION/TRANSFERENCIA/GIRO", "VENTAS CON BONOS"};
  // The whole Total, whatever the forms of payment.
  lineas.push_back({Entradas, 1, "TOTAL VENTAS", "SUM(m.Total)", ventas(v)});
  // One line per form, over only the documents that used that form.
  for (std::size_t i = 0; i < kFormas.size(); ++i)
    lineas.push_back({.grupo = Entradas,
                      .numero = v.ventas[i],
                      .etiqueta = std::string(kEtiquetas[i]),
                      .valor = "SUM(" + neto("m", i) + ")",
                      .origen = ventas(v) + " AND " + column("m", kFormas[i]) + " > 0",
                      .efectivo = i == 0});
}

void comprobantes(std::vector<Linea>& lineas, Grupo grupo, int primero, std::string_view codigo,
                  std::string_view prefijo) {
  static const std::array<std::string_view, 6> kFormasComprobante = {
      "EN EFECTIVO ", "EN CHEQUE ", "A CREDITO ", "TARJETA CRE/DEB ", "CONSIGNACION/TRANSFERENCIA/GIRO ", "BONOS "};
  const std::string origen =
      "comprobantes_maestro m WHERE m.Documento = :" + std::string(codigo) + " AND m.Estado = :Registrada";
  // One line per concept, labelled with the prefix, the form and the concept.
  for (std::size_t i = 0; i < kFormas.size(); ++i)
    lineas.push_back({.grupo = grupo,
                      .numero = primero + static_cast<int>(i),
                      .etiqueta = std::string(prefijo) + std::string(kFormasComprobante[i]),
                      .valor = "SUM(" + neto("m", i) + ")",
                      .origen = origen + " AND " + column("m", kFormas[i]) + " > 0",
                      .descripcion = "CONCAT(:Etiqueta, m.Concepto)",
                      .agrupar = "GROUP BY m.Concepto",
                      .efectivo = i == 0});
}

void salidas(std::vector<Linea>& lineas, const Variante& v) {
  static const std::array<std::string_view, 6> kEtiquetas = {
      "DEVOLUCIONES EN EFECTIVO", "DEVOLUCIONES EN CHEQUE", "DEVOLUCIONES A CREDITO", "DEVOLUCIONES EN TARJETA",
      "DEVOLUCIONES EN CONSIGNACION", "DEVOLUCIONES EN BONOS"};
  lineas.push_back({Salidas, 1, "DESCUENTOS", "SUM(m.Descuento)", ventas(v) + " AND m.Descuento > 0"});
  // Each return is joined to the sale it crosses. Requiring a positive pagado keeps the share's
  // divisor above zero.
  const std::string devoluciones =
      "devoluciones_maestro m JOIN documentos_maestro d ON d.Empresa = m.Empresa AND d.Sucursal = m.Sucursal"
      " AND d.Documento = m.TipoDocumentoCruce AND d.Numero = m.NumeroDocumentoCruce"
      " WHERE m.Estado = :Registrada AND m.TipoDocumentoCruce IN (:Venta1, :Venta2) AND " + pagado("d") + " > 0";
  for (std::size_t i = 0; i < kFormas.size(); ++i)
    lineas.push_back({.grupo = Salidas,
                      .numero = v.devoluciones[i],
                      .etiqueta = std::string(kEtiquetas[i]),
                      .valor = "SUM(m.Total * " + neto("d", i) + " / " + pagado("d") + ")",
                      .origen = devoluciones + " AND " + column("d", kFormas[i]) + " > 0",
                      .efectivo = i == 0});
}

// The append order does not decide the report order; the final SELECT sorts by Orden, Numero and
// Descripcion.
std::vector<Linea> lineasDe(const Variante& v) {
  std::vector<Linea> lineas;
  if (v.facturas) consecutivos(lineas, ConsFacturas, "FV", "FACTURA", "FACTURAS");
  if (v.remisiones) consecutivos(lineas, ConsRemisiones, "RV", "REMISION", "REMISIONES");
  if (v.tributaria) tributaria(lineas);
  entradas(lineas, v);
  if (v.comprobantes) comprobantes(lineas, Entradas, v.primerIngreso, "CI", "COMPROBANTES DE INGRESO ");
  salidas(lineas, v);
  if (v.comprobantes) comprobantes(lineas, Salidas, v.primerEgreso, "CE", "COMPROBANTES DE EGRESO ");
  return lineas;
}

std::string filtros(const Filtro& f) {
  // BETWEEN includes both ends. The filters use the alias m: the document header, the voucher, or
  // the return itself.
  std::string sql = " AND m.Fecha BETWEEN :Desde AND :Hasta";
  if (f.empresa) sql += " AND m.Empresa = :Empresa";
  if (f.sucursal) sql += " AND m.Sucursal = :Sucursal";
  // The user is chosen by name, so every identification number registered under that name matches.
  if (f.usuario) sql += " AND m.Usuario IN (SELECT u.NumeroIdentificacion FROM usuarios u WHERE u.Nombre = :Usuario)";
  return sql;
}

void crear(db::Connection& c, const db::Identifier& tabla) {
  // Dropped and recreated on each run, so a table left behind by an earlier failure does not get
  // in the way.
  c.query("DROP TABLE IF EXISTS " + tabla.quoted()).execute();
  // Wide enough for the longest voucher label and a whole concept.
  c.query("CREATE TABLE " + tabla.quoted() +
          " (Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, Orden INT NOT NULL, Numero INT NULL, Tipo VARCHAR(20) NULL,"
          " Descripcion VARCHAR(120) NULL, Valor DOUBLE(100,2) NULL, Efectivo INT NOT NULL DEFAULT 0)"
          " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4")
      .execute();
}

void insertar(db::Connection& c, const db::Identifier& tabla, const Linea& l, const Filtro& f, const Variante& v) {
  // An aggregate without GROUP BY still yields one row when nothing matches: NULL for SUM, MIN and
  // MAX, 0 for COUNT. calcular deletes those rows afterwards. LEFT matches the 120-character
  // column.
  const std::string sql = "INSERT INTO " + tabla.quoted() +
                          " (Orden, Tipo, Numero, Descripcion, Valor, Efectivo) SELECT :Orden, :Tipo, :Linea, LEFT(" +
                          l.descripcion + ", 120), ROUND(" + l.valor + ", 2), :Efectivo FROM " + l.origen +
                          filtros(f) + " " + l.agrupar;
  // Binds the full set of names any line may use. An absent filter value is bound as empty text,
  // but it only reaches the SQL when filtros added its condition.
  c.query(sql)
      .bind("Orden", static_cast<int>(l.grupo))
      .bind("Tipo", kTipos[l.grupo])
      .bind("Linea", l.numero)
      .bind("Etiqueta", l.etiqueta)
      .bind("Efectivo", l.efectivo ? 1 : 0)
      .bind("FV", "FV")
      .bind("RV", "RV")
      .bind("CI", "CI")
      .bind("CE", "CE")
      .bind("Registrada", "Registrada")
      .bind("Venta1", v.venta1)
      .bind("Venta2", v.venta2)
      .bind("Desde", f.desde)
      .bind("Hasta", f.hasta)
      .bind("Empresa", f.empresa.value_or(""))
      .bind("Sucursal", f.sucursal.value_or(""))
      .bind("Usuario", f.usuario.value_or(""))
      .execute();
}

}  // namespace

report::Dataset calcular(db::Connection& c, const db::Identifier& tabla, const Filtro& filtro) {
  const Variante& v = varianteDe(filtro.incluir);
  crear(c, tabla);
  for (const Linea& linea : lineasDe(v)) insertar(c, tabla, linea, filtro, v);
  // Removes empty lines, such as a payment form nobody used, a number range with no documents, or
  // a count of 0.
  c.query("DELETE FROM " + tabla.quoted() + " WHERE Valor IS NULL OR Valor = 0").execute();
  // Within one line number, grouped lines such as VAT rates and concepts sort by their
  // description.
  report::Dataset filas = report::queryRunner(c)("SELECT Tipo, Numero, Descripcion, Valor, Efectivo FROM " +
                                                     tabla.quoted() + " ORDER BY Orden, Numero, Descripcion",
                                                 {});
  // If an earlier step throws, this drop is skipped, and crear drops the table on the next run.
  c.query("DROP TABLE IF EXISTS " + tabla.quoted()).execute();
  return filas;
}

}  // namespace treasury::arqueo
