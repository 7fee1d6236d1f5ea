// inventory/movement_lines.h — the lines of a movement document: the code box's check, adding
// a line and deleting one. Adding or deleting is one transaction: the line row, the totals
// routine, the stock movement (inventory/stock) and the serial-unit mark, and for a deletion
// its audit row; a refused action writes nothing.
//
//   auto found = inventory::lookupMovementCode(ctx, eCodigo.text(), "SP");
//   if (!found.outcome) return ui::error(*this, found.outcome.message);
//   auto r = inventory::addMovementLine(ctx, key, {.codigo = eCodigo.text(), .cantidad = eCantidad.text(),
//                                                  .bodega = comboBodega.text()});
//   if (!r) return ui::error(*this, r.message);
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/session_context.h"
#include "inventory/movement_documents.h"
#include "inventory/movement_outcome.h"
#include "masterdata/product_lookup.h"

namespace inventory {

// The code box left: the product the code names (masterdata::lookupProduct), or a refusal:
// "No se encontró productos con este código" (Producto; the entry editor words its question
// itself), a serial unit whose mark for the kind's direction is filled (EP, SP:
// "Este producto ya fué procesado con EP-3"), a composite product in an adjustment
// (Compuesto). The product row carries every warehouse column; `serial` says the quantity
// will be forced to 1.
struct CodeCheck {
  MovementOutcome outcome;
  std::optional<masterdata::ProductMatch> producto;
  bool serial = false;
};
CodeCheck lookupMovementCode(const common::SessionContext& ctx, std::string_view codigo, std::string_view tipo);

// What the entry strip holds when the quantity (adjustments: the counted quantity) is left.
struct MovementLineDraft {
  std::string codigo;         // as typed: PLU, bar code, reference or extra code
  std::string cantidad;       // the box's text; "1.5" is 1,5 as in the sales editor
  std::string bodega;         // EP, SP, AJ: the warehouse; TR: the origin
  std::string bodegaDestino;  // TR only
};

// The quantity a box holds, as the sales editor reads it: nullopt when it is no number or
// beyond movementOptions().maxQuantity.
std::optional<double> movementQuantity(std::string_view text);

// Refused, writing nothing, on a voided document ("El documento está anulado. Restáurelo para
// modificar sus productos."), for a warehouse, origin or destination that is not the
// company's, for a code lookupMovementCode refuses, for a quantity that is no number or not
// above 0 (adjustments: below 0), by the stock restriction (SP against the warehouse, TR
// against the origin). A serial unit (EP, SP) moves with quantity 1. An adjustment stores the
// warehouse quantity read under the product row's lock as CantidadSistema, so a concurrent
// sale cannot make the stored difference wrong. A document left "Iniciada" is "Registrada"
// again once it has a line.
MovementOutcome addMovementLine(const common::SessionContext& ctx, const MovementKey& key,
                                const MovementLineDraft& draft);

// The confirmed deletion: audit row (the kind's text, the line's Codigo-Nombre), the line's
// stock reversed and its serial unit freed, the row deleted, the totals recomputed. Refused on
// a voided document and for a line that is not the document's.
MovementOutcome deleteMovementLine(const common::SessionContext& ctx, const MovementKey& key, std::int64_t lineId);

}  // namespace inventory
