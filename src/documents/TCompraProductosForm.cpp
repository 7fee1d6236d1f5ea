/*
 * Sets up the shared product-movement screen for purchases. It supplies the caption, the report
 * title and template, the opener key, F3 as the product key and the message for an unknown
 * identification number. All listing logic lives in ProductMovementScreen.
 */
#include "documents/TCompraProductosForm.h"

TCompraProductosForm::TCompraProductosForm(ui::Session& session)
    : documents::ProductMovementScreen(session, {.movimiento = documents::Movimiento::Compras,
                                                 .caption = "Compra de productos",
                                                 .titulo = "Productos comprados",
                                                 .plantilla = "Informe de productos comprados",
                                                 .opener = "CompraProductos",
                                                 .teclaProducto = ui::Key::F3,
                                                 .terceroDesconocido = "No existen terceros identificados con éste númro de identificación"}) {}

namespace documents {
void abrirCompraProductos(ui::Session& session) { session.form<TCompraProductosForm>().show(); }
}  // namespace documents
