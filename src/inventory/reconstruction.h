// inventory/reconstruction.h — rebuilds the quantities on hand from the document history:
// productos.Stock and every warehouse column of the selected products, and the serial marks of
// productos_codigos from registered documents.
//
//   db::Lease c = ctx.company();
//   auto r = inventory::reconstruct(*c, inventory::reconstructionScope(ctx, {"Todos", "Todos"}));
//   if (r == inventory::Reconstruction::Busy) return ui::error(*this, ...);
//
// One run at a time per company database, in one transaction: the selected products' rows are
// locked first, so a movement of one of them from another session waits for the run and then
// applies its change on top of the rebuilt quantity, and one committed before is part of the
// history read. Throws db::Error on a database failure (everything is rolled back).
#pragma once
#include <string>

#include "common/session_context.h"
#include "db/connection.h"
#include "db/identifier.h"
#include "inventory/kardex_sources.h"

namespace inventory {

struct ReconstructionScope {
  kardex::ProductFilter producto;
  // A user bound to a company rebuilds only that company's warehouse columns; "" for all.
  std::string empresa;
  // Temporary tables of the session.
  db::Identifier seleccion, movimientos, porBodega, marcas;
};

ReconstructionScope reconstructionScope(const common::SessionContext& ctx, kardex::ProductFilter producto);

enum class Reconstruction { Done, Busy };

// Busy when another reconstruction of the same database is running: nothing is written.
Reconstruction reconstruct(db::Connection& c, const ReconstructionScope& scope);

}  // namespace inventory
