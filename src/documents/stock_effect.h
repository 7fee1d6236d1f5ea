// documents/stock_effect.h — what a document's lines do to stock and serial units, through the
// one stock rule (inventory/stock).
//
//   if (documents::voidMovesStock(tx, key, *head))
//     if (auto r = documents::moveLine(tx, ctx, key, {.codigo = ..., .reverse = true}); !r) return r;
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "common/session_context.h"
#include "db/row.h"
#include "db/transaction.h"
#include "documents/document_types.h"
#include "documents/outcome.h"
#include "inventory/stock.h"

namespace documents {

// The serial-unit mark a type's lines leave: Salida for sales, Entrada for purchases.
inventory::MarkColumn markColumn(const DocumentType& tipo);

// Whether voiding or restoring the document moves its lines' stock. A delivery note and the
// invoice made from it move their goods once: an invoice whose delivery note is still
// registered moves none (its goods left with the note), nor does a note whose invoice is
// (the invoice holds the sale).
// Lines added to or deleted from such an invoice move stock as any invoice line, so that it
// holds what it adds to or takes from its delivery note.
bool voidMovesStock(db::Transaction& tx, const DocumentKey& key, const db::Row& header);

// The company's warehouse a line moves stock in; nullopt when the name is none of its own.
std::optional<inventory::Warehouse> companyWarehouse(db::Transaction& tx, const common::SessionContext& ctx,
                                                     const std::string& nombre);

// The company's warehouses by name, each read once per action.
class Warehouses {
 public:
  Warehouses(db::Transaction& tx, const common::SessionContext& ctx) : tx_(tx), ctx_(ctx) {}
  const std::optional<inventory::Warehouse>& operator[](const std::string& nombre);

 private:
  db::Transaction& tx_;
  const common::SessionContext& ctx_;
  std::map<std::string, std::optional<inventory::Warehouse>> known_;
};

// The codes of the document's lines that name serial units: only those need a mark.
std::set<std::string> serialCodes(db::Transaction& tx, const DocumentKey& key);

struct LineMove {
  std::string codigo;  // as typed: the serial unit it names, if any
  std::string plu;
  std::string bodega;
  double cantidad = 0;
  bool reverse = false;              // undo the type's effect (line deleted, document voided)
  std::optional<double> costo = {};  // purchases: the new unit cost of a simple product
  bool serial = true;                // false when the code is known to name no serial unit
};

// Applies (or reverses) one line of a stock-moving document: the quantity through the stock
// rule and the document's mark on its serial unit (written, or freed where it is this
// document's). Refused when the warehouse is not the company's, or when applying and another
// document holds the unit.
Outcome moveLine(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                 const LineMove& line);
// The same in a warehouse the caller has checked already.
Outcome moveLine(db::Transaction& tx, const DocumentKey& key, const LineMove& line, const inventory::Warehouse& bodega);

using inventory::kProcesado;
using inventory::kSeleccioneBodega;

}  // namespace documents
