/*
 * Builds the label print and keeps the per-product label counts in productos.CantidadEtiquetas,
 * which guardarCantidades sets and limpiarSeleccion clears. filasEtiquetas recreates the session's
 * work table and inserts each counted product's copies with one INSERT ... SELECT against a
 * 1-to-1000 number table. It then reads the rows back in insertion order, adds the newest QR
 * picture and appends an Ean13 column. A price code is amountText's rendering with each digit
 * swapped for a letter of kClavePrecios.
 */
#include "inventory/labels.h"

#include <cmath>
#include <cstdio>

#include "common/work_tables.h"
#include "masterdata/ean13.h"
#include "report/db_source.h"

namespace inventory {
namespace {

// These names are bound twice, as the amount itself and, with "Codigo" appended, as its letter
// code, so they must match both the productos columns and the INSERT's placeholders.
const char* const kAmounts[] = {"Costo", "PrecioPublico", "PrecioCredito", "PrecioMayorista"};

// 1 to 1000, one row each: the copies of a label.
const char* const kCopias =
    "(SELECT u.d + 10 * t.d + 100 * h.d + 1 AS i FROM "
    "(SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 "
    "UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) u CROSS JOIN "
    "(SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 "
    "UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) t CROSS JOIN "
    "(SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 "
    "UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) h) c";

// Rounds to whole cents first: 12.499 gives 1250 cents and "12,50", 12500 gives "12500" with no
// fraction, -3.2 gives "-3,20", and anything rounding to 0 cents prints "0" without a sign.
std::string amountText(double amount) {
  const long long cents = std::llround(amount * 100);
  const long long magnitude = cents < 0 ? -cents : cents;
  std::string text = (cents < 0 ? "-" : "") + std::to_string(magnitude / 100);
  if (magnitude % 100 != 0) {
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, ",%02lld", magnitude % 100);
    text += fraction;
  }
  return text;
}

// Dropped and recreated on every print, so the table starts empty and its auto-increment Id
// records insertion order.
void createWorkTable(db::Connection& c, const db::Identifier& tabla) {
  c.query("DROP TABLE IF EXISTS " + tabla.quoted()).execute();
  c.query("CREATE TABLE " + tabla.quoted() +
          " (Id INT NOT NULL AUTO_INCREMENT, Plu VARCHAR(20), CodigoBarras VARCHAR(20), Referencia VARCHAR(20),"
          " Nombre VARCHAR(100), Marca VARCHAR(20), Grupo VARCHAR(50), CostoEncriptado VARCHAR(20),"
          " PrecioPublicoEncriptado VARCHAR(20), PrecioCreditoEncriptado VARCHAR(20),"
          " PrecioMayoristaEncriptado VARCHAR(20), Costo DOUBLE(100,2), PrecioPublico DOUBLE(100,2),"
          " PrecioCredito DOUBLE(100,2), PrecioMayorista DOUBLE(100,2), PRIMARY KEY (Id), KEY Plu (Plu))")
      .execute();
}

// The product's labels, each with the codes of its amounts.
void insertLabels(db::Connection& c, const db::Identifier& tabla, const db::Row& p) {
  // The number table yields 1..1000 and the WHERE keeps the first Cantidad rows, each carrying the
  // same bound product values; a count of 0 inserts nothing, and ORDER BY c.i keeps a product's
  // copies on consecutive Ids.
  auto q = c.query("INSERT INTO " + tabla.quoted() +
                   " (Plu, CodigoBarras, Referencia, Nombre, Marca, Grupo, CostoEncriptado, PrecioPublicoEncriptado,"
                   " PrecioCreditoEncriptado, PrecioMayoristaEncriptado, Costo, PrecioPublico, PrecioCredito,"
                   " PrecioMayorista) SELECT :Plu, :CodigoBarras, :Referencia, :Nombre, :Marca, :Grupo, :CostoCodigo,"
                   " :PrecioPublicoCodigo, :PrecioCreditoCodigo, :PrecioMayoristaCodigo, :Costo, :PrecioPublico,"
                   " :PrecioCredito, :PrecioMayorista FROM " + std::string(kCopias) + " WHERE c.i <= :Cantidad"
                   " ORDER BY c.i");
  for (const char* column : {"Plu", "CodigoBarras", "Referencia", "Nombre", "Marca", "Grupo"})
    q.bind(column, p[column]);
  // For example, Costo 12500 binds Costo as the number and CostoCodigo as "MUIOO".
  for (const char* amount : kAmounts) {
    q.bind(amount, p.number(amount));
    q.bind(std::string(amount) + "Codigo", codigoPrecio(p.number(amount)));
  }
  q.bind("Cantidad", p.integer("CantidadEtiquetas")).execute();
}

// The new column holds the row's CodigoBarras when masterdata::validEan13 accepts it, else an
// empty string, including when the value is not text.
void addEan13(report::Dataset& filas) {
  std::size_t barras = 0;
  while (filas.fields[barras].name != "CodigoBarras") ++barras;
  filas.fields.push_back({"Ean13", report::FieldType::Text});
  for (std::vector<report::Value>& fila : filas.rows) {
    const std::string* codigo = fila[barras].get<std::string>();
    fila.emplace_back(codigo && masterdata::validEan13(*codigo) ? *codigo : std::string());
  }
}

}  // namespace

// Digit d takes kClavePrecios[(d + 9) % 10], so 1 takes index 0 and 0 takes index 9; the sign and
// comma pass through.
std::string codigoPrecio(double amount) {
  std::string text = amountText(amount);
  for (char& ch : text)
    if (ch >= '0' && ch <= '9') ch = kClavePrecios[static_cast<std::size_t>(ch - '0' + 9) % 10];
  return text;
}

// Only spaces at the ends are trimmed; at most three digits keeps the value within 0..999 and
// std::stoi from overflowing, so "007" gives 7 while "1000" and "1 2" give nullopt.
std::optional<int> cantidadEtiquetas(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return std::stoi(std::string(text));
}

std::string cantidadEtiquetasRefusal() {
  return "La cantidad de etiquetas debe ser un número entero entre 0 y " + std::to_string(kMaximoEtiquetas);
}

// Every update runs in one transaction that is committed once, after all of them; a Plu matching
// no product updates nothing.
void guardarCantidades(const common::SessionContext& ctx, const std::vector<std::pair<std::string, int>>& cantidades) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  for (const auto& [plu, cantidad] : cantidades)
    tx.query("UPDATE productos SET CantidadEtiquetas = :Cantidad WHERE Plu = :Plu")
        .bind("Cantidad", cantidad)
        .bind("Plu", plu)
        .execute();
  tx.commit();
}

void limpiarSeleccion(const common::SessionContext& ctx) {
  ctx.company()->query("UPDATE productos SET CantidadEtiquetas = 0 WHERE CantidadEtiquetas <> 0").execute();
}

// Products are taken by Nombre then Plu and rows are read back by Id, so labels keep that order
// with each product's copies together.
report::Dataset filasEtiquetas(const common::SessionContext& ctx) {
  db::Lease c = ctx.company();
  const db::Identifier tabla = common::workTable(ctx, "etiquetas");
  createWorkTable(*c, tabla);
  for (const db::Row& p : c->query("SELECT * FROM productos WHERE CantidadEtiquetas > 0 ORDER BY Nombre, Plu").all())
    insertLabels(*c, tabla, p);
  // The subquery takes the most recent QR photograph by Id, or NULL when the product has none.
  report::Dataset filas = report::queryRunner(*c)(
      "SELECT t.Plu, t.CodigoBarras, t.Referencia, t.Nombre, t.Marca, t.Grupo, t.CostoEncriptado,"
      " t.PrecioPublicoEncriptado, t.PrecioCreditoEncriptado, t.PrecioMayoristaEncriptado, t.Costo, t.PrecioPublico,"
      " t.PrecioCredito, t.PrecioMayorista,"
      " (SELECT f.Imagen FROM fotografias f WHERE f.Enlace = t.Plu AND f.Modulo = 'Productos' AND f.Tipo = 'QR'"
      " ORDER BY f.Id DESC LIMIT 1) AS Imagen FROM " + tabla.quoted() + " t ORDER BY t.Id",
      {});
  addEan13(filas);
  return filas;
}

}  // namespace inventory
