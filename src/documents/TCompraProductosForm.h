// documents/TCompraProductosForm.h — "Compra de productos": the products bought (purchase delivery notes and invoices) in a period, with their totals per product and group.
//
//   documents::abrirCompraProductos(session);   // the menu's entry
#pragma once
#include "documents/product_movement_screen.h"

class TCompraProductosForm : public documents::ProductMovementScreen {
 public:
  explicit TCompraProductosForm(ui::Session& session);
};

namespace documents {
void abrirCompraProductos(ui::Session& session);
}  // namespace documents
