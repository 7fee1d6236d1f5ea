// documents/TProductosProveedorForm.h — "Productos de proveedor": the products bought from suppliers in a period, each line with its supplier's name, with their totals per product and group.
//
//   documents::abrirProductosProveedor(session);   // the menu's entry
#pragma once
#include "documents/product_movement_screen.h"

class TProductosProveedorForm : public documents::ProductMovementScreen {
 public:
  explicit TProductosProveedorForm(ui::Session& session);
};

namespace documents {
void abrirProductosProveedor(ui::Session& session);
}  // namespace documents
