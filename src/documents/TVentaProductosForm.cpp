/*
 * Configures the shared product-movement screen for sales: the movement kind, the caption and
 * title, the report template, the opener name, F2 as its product key and the message for an
 * unknown third-party number. Everything else comes from ProductMovementScreen.
 */
#include "documents/TVentaProductosForm.h"

TVentaProductosForm::TVentaProductosForm(ui::Session& session)
    : documents::ProductMovementScreen(session, {.movimiento = documents::Movimiento::Ventas,
                                                 .caption = "Venta de productos",
                                                 .titulo = "Productos vendidos",
                                                 .plantilla = "Informe de productos vendidos",
                                                 .opener = "VentaProductos",
                                                 .teclaProducto = ui::Key::F2,
                                                 .terceroDesconocido = "No existen terceros identificados con éste número de identificación"}) {}

namespace documents {
void abrirVentaProductos(ui::Session& session) { session.form<TVentaProductosForm>().show(); }
}  // namespace documents
