// documents/stock_effect.h — what a document's lines do to stock and serial units, through the
// one stock rule (inventory/stock).
//
//   if (documents::movesStock(tx, key, *head))
//     if (auto r = documents::moveLine(tx, ctx, key, {.codigo = ..., .reverse = true}); !r) return r;
#pragma once
#include <optional>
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

// Whether the document's lines move stock now. An invoice made from a delivery note that is
// still registered moves none: its goods left with the delivery note.
bool movesStock(db::Transaction& tx, const DocumentKey& key, const db::Row& header);

// The company's warehouse a line moves stock in; nullopt when the name is none of its own.
std::optional<inventory::Warehouse> companyWarehouse(db::Transaction& tx, const common::SessionContext& ctx,
                                                     const std::string& nombre);

struct LineMove {
  std::string codigo;  // as typed: the serial unit it names, if any
  std::string plu;
  std::string bodega;
  double cantidad = 0;
  bool reverse = false;              // undo the type's effect (line deleted, document voided)
  std::optional<double> costo = {};  // purchases: the new unit cost of a simple product
};

// Applies (or reverses) one line of a stock-moving document: the quantity through the stock
// rule and the document's mark on its serial unit (written, or freed where it is this
// document's). Refused when the warehouse is not the company's, or when applying and another
// document holds the unit.
Outcome moveLine(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                 const LineMove& line);

inline constexpr const char* kSeleccioneBodega = "Seleccione la bodega a procesar";
inline constexpr const char* kProcesado = "Este producto ya fué procesado con ";

}  // namespace documents
