// demo/opening_stock.h — a catalogue's quantities on hand registered as a clerk would: one
// "Inventario inicial" entry ("Entrada de productos", state "Registrada") per warehouse that
// receives anything, and the warehouse columns and Stock made from those entries' lines, so
// that every unit on hand is explained by a document.
//
//   demo::OpeningStock opening(tx, {empresa, "Principal", actor, kOpeningDate, kOpeningTime},
//                              warehouses);
//   opening.add(0, {plu, plu, nombre, 12, costo, iva, tipo});  // 12 units into warehouses[0]
//   opening.finish();                                          // the caller commits tx
//
// Lines are sent in bulk and the quantities moved by one set-based UPDATE, so the caller must
// give only what the stock rule would move: stock-tracked, non-composite products. A serial
// unit is a line of its own whose Codigo is its serial code; finish() writes the entry's mark
// on it, so productos_codigos must hold the unit by then.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/audit.h"
#include "db/identifier.h"
#include "db/transaction.h"
#include "db/value.h"
#include "demo/bulk_insert.h"

namespace demo {

struct OpeningEntries {
  std::string empresa, sucursal;
  common::AuditActor usuario;  // stored as the entries' Usuario and named in their audit rows
  db::Date fecha;
  db::Time hora;
};

struct OpeningLine {
  std::string codigo, plu, nombre;
  double cantidad = 0, costo = 0;
  std::string iva, tipo;
};

class OpeningStock {
public:
  // Reads the branch's next entry number; throws db::Error.
  OpeningStock(db::Transaction& tx, OpeningEntries entries, std::vector<db::Identifier> warehouses);

  // `warehouse` indexes the warehouses given; throws std::out_of_range past them.
  void add(std::size_t warehouse, const OpeningLine& line);

  // Stores the headers with their totals and audit rows, moves the quantities and marks the
  // serial units. Returns the entries' numbers, one per warehouse that received lines.
  std::vector<std::int64_t> finish();

private:
  struct Entry {
    std::int64_t numero;
    BulkInsert lines;
  };
  Entry& entry(std::size_t warehouse);
  void storeHeader(std::int64_t numero);
  void moveStock(std::int64_t first, std::int64_t last);
  void markUnits(std::int64_t first, std::int64_t last);

  db::Transaction& tx_;
  OpeningEntries entries_;
  std::vector<db::Identifier> warehouses_;
  std::int64_t nextNumber_;
  std::vector<std::optional<Entry>> byWarehouse_;
};

}  // namespace demo
