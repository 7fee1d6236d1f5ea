// inventory/movement_effect.h — what one line of a movement document does to stock and serial
// units, through the one stock rule (inventory/stock). Adding, deleting, voiding and restoring
// all come here, so a line is reversed under exactly the condition it was applied under.
//
//   auto line = inventory::storedLine(kind, row);
//   if (auto r = inventory::moveMovementLine(tx, key, line, warehouses, inventory::Sense::Reverse); !r) return r;
#pragma once
#include <map>
#include <optional>
#include <string>

#include "common/session_context.h"
#include "db/row.h"
#include "db/transaction.h"
#include "inventory/movement_documents.h"
#include "inventory/movement_kinds.h"
#include "inventory/movement_outcome.h"
#include "inventory/stock.h"

namespace inventory {

// The part of a line that moves stock.
struct MovementLine {
  std::string codigo;   // as typed: the serial unit it names, if any
  std::string plu;
  std::string bodega;   // TR: the origin
  std::string destino;  // TR only
  double cantidad = 0;  // AJ: CantidadAjustada, signed
};

// The moving part of a stored line row of the kind.
MovementLine storedLine(const MovementKind& kind, const db::Row& row);

// The company's warehouses by name, each read once per action.
class MovementWarehouses {
 public:
  MovementWarehouses(db::Transaction& tx, const common::SessionContext& ctx) : tx_(tx), ctx_(ctx) {}
  const std::optional<Warehouse>& operator[](const std::string& nombre);

 private:
  db::Transaction& tx_;
  const common::SessionContext& ctx_;
  std::map<std::string, std::optional<Warehouse>> known_;
};

enum class Sense { Apply, Reverse };

// Applies or reverses the line: quantities as the kind moves them, and its mark on a serial
// unit (written when applying, freed where it is this document's when reversing). Refused
// when a warehouse of the line is no longer the company's, or when applying and another
// document holds the unit.
MovementOutcome moveMovementLine(db::Transaction& tx, const MovementKey& key, const MovementLine& line,
                                 MovementWarehouses& warehouses, Sense sense);

}  // namespace inventory
