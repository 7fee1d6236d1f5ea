// documents/lines.h — adding and deleting a document's lines. Each action is one transaction:
// the line row, its stock movement (inventory/stock), its serial-unit mark, the totals routine
// and nothing else; refused actions write nothing.
//
//   documents::LineDraft d{.codigo = "7701234", .precio = 119, .precioConDescuento = 119,
//                          .iva = "19", .cantidad = 2, .bodega = "Principal"};
//   documents::Outcome r = documents::addLine(ctx, key, d);
#pragma once
#include <cstdint>
#include <string>

#include "common/session_context.h"
#include "documents/document_types.h"
#include "documents/outcome.h"

namespace documents {

// What the entry strip holds when the quantity is left; the product is looked up again by
// the typed code inside the line's transaction.
struct LineDraft {
  std::string codigo;         // as typed: PLU, bar code, reference or extra code
  std::string nombre;         // the name box; an edited name goes into the line only
  double precio = 0;          // P, VAT included
  double descuento = 0;       // D, percent
  double precioConDescuento = 0;
  std::string iva;            // the VAT box ("19", "Excluido", "Excento", "0")
  double cantidad = 0;
  std::string bodega;         // the warehouse box, or the session's default warehouse
  std::string observaciones;  // the pending line note
};

// Refused on a voided document, for a quantity of 0, for a warehouse that is not the
// company's (stock-moving and restricted types), by the stock restriction (PD, RV, FV), and
// for a serial unit another document holds. A serial unit moves with quantity 1; a price
// scale of the product that holds the quantity sets the price of a sales line (discount 0).
// The unit cost of a simple product received on RC or FC becomes the line's price with
// discount. A document left "Iniciada" is "Registrada" again once it has a line, so that its
// number is not handed out.
Outcome addLine(const common::SessionContext& ctx, const DocumentKey& key, const LineDraft& draft);

// Reverses the line's stock and frees its serial unit, deletes it and recomputes the totals.
// Refused on a voided document.
Outcome deleteLine(const common::SessionContext& ctx, const DocumentKey& key, std::int64_t lineId);

// "CALL totaliza_documentos(...)" in the caller's transaction.
void totalize(db::Transaction& tx, const DocumentKey& key);

}  // namespace documents
