// documents/line_detail.h — the quantities and prices changed in the line-detail dialog of a
// quotation or sales order, stored together with the totals they make.
//
//   documents::Outcome r = documents::storeLineDetail(ctx, key, {{.id = 41, .cantidad = 3,
//                                                                 .precioConDescuento = 90}});
#pragma once
#include <cstdint>
#include <vector>

#include "common/session_context.h"
#include "documents/document_types.h"
#include "documents/outcome.h"

namespace documents {

struct LineDetail {
  std::int64_t id = 0;  // documentos_detalle.Id
  double cantidad = 0;
  double precioConDescuento = 0;
};

// Only quotations and orders: their lines move no stock, so a quantity changes nothing else.
bool hasLineDetail(std::string_view codigo);

// Writes each line's quantity and price with discount (Precio and Descuento stay) and runs the
// totals routine, in one transaction. Refused, writing nothing, on a voided document, for a
// type without the dialog, for a line that is not the document's, for a quantity not above 0
// or a negative price, and for a changed price without the permission to change sale prices.
Outcome storeLineDetail(const common::SessionContext& ctx, const DocumentKey& key,
                        const std::vector<LineDetail>& lines);

}  // namespace documents
