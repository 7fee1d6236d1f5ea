/*
 * Configures the shared product-movement screen for products from suppliers: the movement kind,
 * the caption and title, the report template, the opener name, F3 as its product key and the
 * message for an unknown third-party number. The screen's behaviour itself comes from
 * ProductMovementScreen.
 */
#include "documents/TProductosProveedorForm.h"

TProductosProveedorForm::TProductosProveedorForm(ui::Session& session)
    : documents::ProductMovementScreen(session, {.movimiento = documents::Movimiento::Proveedor,
                                                 .caption = "Productos de proveedor",
                                                 .titulo = "Productos de proveedor",
                                                 .plantilla = "Informe de productos de proveedor",
                                                 .opener = "ProductosProveedor",
                                                 .teclaProducto = ui::Key::F3,
                                                 .terceroDesconocido = "No existen terceros identificados con éste númro de identificación"}) {}

namespace documents {
void abrirProductosProveedor(ui::Session& session) { session.form<TProductosProveedorForm>().show(); }
}  // namespace documents
