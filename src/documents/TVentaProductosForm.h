// documents/TVentaProductosForm.h — "Venta de productos": the products sold (delivery notes and invoices of sale) in a period, with their totals per product, group, brand and maker.
//
//   documents::abrirVentaProductos(session);   // the menu's entry
#pragma once
#include "documents/product_movement_screen.h"

class TVentaProductosForm : public documents::ProductMovementScreen {
 public:
  explicit TVentaProductosForm(ui::Session& session);
};

namespace documents {
void abrirVentaProductos(ui::Session& session);
}  // namespace documents
