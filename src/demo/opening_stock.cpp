/*
 * Registers opening stock as entry documents through the caller's transaction, so nothing is
 * visible until the caller commits. add() buffers each line into a per-warehouse entry made on
 * first use, with numbers taken one after another from the branch's highest number plus one.
 * finish() then flushes the lines and writes each header with its totals and audit row. A single
 * range over those consecutive numbers then lets one UPDATE move the quantities and one mark the
 * serial units.
 */
#include "demo/opening_stock.h"

namespace demo {

namespace {

constexpr std::string_view kConcepto = "Inventario inicial";

// How the lines of entries first..last of the branch add to each warehouse column and to
// Stock: the registered lines only, as the stock rule would have moved them one by one.
std::string movementStatement(const std::vector<db::Identifier>& warehouses) {
  std::string sums, sets;
  // For two warehouses this builds sums q0 and q1 bound to :Bodega0 and :Bodega1, and a SET that
  // adds e.q0 and e.q1 to the matching columns before Stock gets the total.
  for (std::size_t i = 0; i < warehouses.size(); ++i) {
    std::string n = std::to_string(i);
    sums += ", SUM(IF(d.Bodega = :Bodega" + n + ", d.Cantidad, 0)) AS q" + n;
    const std::string column = "p." + warehouses[i].quoted();
    sets += column + " = " + column + " + e.q" + n + ", ";
  }
  // Products with no registered line in the range are not in the joined table, so their quantities
  // stay as they were.
  return "UPDATE productos p JOIN (SELECT d.Plu" + sums +
         ", SUM(d.Cantidad) AS Total FROM entradas_detalle d JOIN entradas_maestro m "
         "ON (m.Empresa = d.Empresa AND m.Sucursal = d.Sucursal AND m.Numero = d.Numero) "
         "WHERE m.Empresa = :Empresa AND m.Sucursal = :Sucursal AND m.Numero BETWEEN :Primero AND :Ultimo "
         "AND m.Estado = 'Registrada' GROUP BY d.Plu) e ON (e.Plu = p.Plu) SET " +
         sets + "p.Stock = p.Stock + e.Total";
}

}  // namespace

OpeningStock::OpeningStock(db::Transaction& tx, OpeningEntries entries, std::vector<db::Identifier> warehouses)
    : tx_(tx), entries_(std::move(entries)), warehouses_(std::move(warehouses)), byWarehouse_(warehouses_.size()) {
  // COALESCE gives number 1 to the first entry of a branch that has none.
  nextNumber_ = tx_.query("SELECT COALESCE(MAX(Numero), 0) + 1 AS Numero FROM entradas_maestro "
                          "WHERE Empresa = :Empresa AND Sucursal = :Sucursal")
                    .bind("Empresa", entries_.empresa)
                    .bind("Sucursal", entries_.sucursal)
                    .one()
                    .integer("Numero");
}

OpeningStock::Entry& OpeningStock::entry(std::size_t warehouse) {
  std::optional<Entry>& e = byWarehouse_.at(warehouse);
  if (!e)
    e.emplace(nextNumber_++, BulkInsert(tx_, "entradas_detalle",
                                        {"Empresa", "Sucursal", "Numero", "Codigo", "Plu", "Nombre", "Bodega",
                                         "Cantidad", "Costo", "Iva", "Tipo"}));
  return *e;
}

void OpeningStock::add(std::size_t warehouse, const OpeningLine& line) {
  Entry& e = entry(warehouse);
  e.lines.add({entries_.empresa, entries_.sucursal, e.numero, line.codigo, line.plu, line.nombre,
               warehouses_[warehouse].name(), line.cantidad, line.costo, line.iva, line.tipo});
}

std::vector<std::int64_t> OpeningStock::finish() {
  std::vector<std::int64_t> numeros;
  for (std::optional<Entry>& e : byWarehouse_) {
    if (!e) continue;
    // The detail rows are flushed before their header and the totalling call are stored.
    e->lines.finish();
    storeHeader(e->numero);
    numeros.push_back(e->numero);
  }
  if (numeros.empty()) return numeros;
  // The entries hold the last numbers.size() numbers handed out, so first..last covers exactly
  // them. The returned vector is in warehouse order, so in the case above it is {N+1, N}.
  std::int64_t first = nextNumber_ - static_cast<std::int64_t>(numeros.size()), last = nextNumber_ - 1;
  // The headers must already exist here, because the UPDATE joins entradas_maestro and counts only
  // entries in state Registrada.
  moveStock(first, last);
  markUnits(first, last);
  return numeros;
}

void OpeningStock::storeHeader(std::int64_t numero) {
  tx_.query("INSERT INTO entradas_maestro (Empresa, Sucursal, Numero, Estado, Concepto, Usuario, Fecha, Hora) "
            "VALUES (:Empresa, :Sucursal, :Numero, 'Registrada', :Concepto, :Usuario, :Fecha, :Hora)")
      .bind("Empresa", entries_.empresa)
      .bind("Sucursal", entries_.sucursal)
      .bind("Numero", numero)
      .bind("Concepto", kConcepto)
      .bind("Usuario", entries_.usuario.numero)
      .bind("Fecha", entries_.fecha)
      .bind("Hora", entries_.hora)
      .execute();
  tx_.query("CALL totaliza_entradas(:Variable1, :Variable2, :Variable3)")
      .bind("Variable1", entries_.empresa)
      .bind("Variable2", entries_.sucursal)
      .bind("Variable3", numero)
      .execute();
  common::audit(tx_, entries_.usuario, "CREA ENTRADA DE PRODUCTOS", "ENTRADA DE PRODUCTOS",
                entries_.empresa + "-" + entries_.sucursal + "-" + std::to_string(numero));
}

void OpeningStock::moveStock(std::int64_t first, std::int64_t last) {
  db::Query q = tx_.query(movementStatement(warehouses_));
  for (std::size_t i = 0; i < warehouses_.size(); ++i) q.bind("Bodega" + std::to_string(i), warehouses_[i].name());
  q.bind("Empresa", entries_.empresa).bind("Sucursal", entries_.sucursal).bind("Primero", first).bind("Ultimo", last);
  q.execute();
}

// The mark the entry editor writes on a serial unit it brings in.
void OpeningStock::markUnits(std::int64_t first, std::int64_t last) {
  // Only units with an empty Entrada get the mark, so a unit that is already marked keeps its
  // mark. The match is on Codigo alone.
  tx_.query("UPDATE productos_codigos o JOIN entradas_detalle d ON (d.Codigo = o.Codigo) "
            "SET o.Entrada = CONCAT('EP-', d.Numero) "
            "WHERE o.Unico = 1 AND o.Entrada = '' AND d.Empresa = :Empresa AND d.Sucursal = :Sucursal "
            "AND d.Numero BETWEEN :Primero AND :Ultimo")
      .bind("Empresa", entries_.empresa)
      .bind("Sucursal", entries_.sucursal)
      .bind("Primero", first)
      .bind("Ultimo", last)
      .execute();
}

}  // namespace demo
