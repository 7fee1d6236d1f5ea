/*
 * Configures the shared PendingInstrumentsForm for bank deposits. It passes the
 * treasury::kConsignacionesPendientes source with its caption, heading, column list and an
 * .izquierda of 100 and .arriba of 250. As in the cheque window, only Estado, with a drop-down,
 * and Observaciones, with a text editor, are given editors. The opening rule lives in the base
 * form's abrir, which abrirConsignacionesPendientes reaches with the opener string.
 */
#include "treasury/TConsignacionesPendientesForm.h"

// Date columns use dd/MM/yyyy, and the deposit value is right-aligned with $#,##0.00.
TConsignacionesPendientesForm::TConsignacionesPendientesForm(ui::Session& session)
    : PendingInstrumentsForm(
          session, treasury::kConsignacionesPendientes,
          {.caption = "Consignaciones pendientes",
           .titulo = "Consignaciones pendientes por verificar",
           .columnas = {{.field = "Estado", .title = "Estado", .width = 100, .editor = ui::Editor::DropDown},
                        {.field = "FechaConsignacion", .title = "Fecha consignación", .width = 110,
                         .format = "dd/MM/yyyy"},
                        {.field = "NumeroConsignacion", .title = "No. consignación o referencia de pago",
                         .width = 200},
                        {.field = "ValorConsignacion", .title = "Valor consignación", .width = 130,
                         .align = ui::Align::Right, .format = "$#,##0.00"},
                        {.field = "CuentaBanco", .title = "CuentaBanco", .width = 180},
                        {.field = "Observaciones", .title = "Observaciones", .width = 220,
                         .editor = ui::Editor::Text},
                        {.field = "Empresa", .title = "Empresa", .width = 160},
                        {.field = "Sucursal", .title = "Sucursal", .width = 120},
                        {.field = "Fecha", .title = "Fecha", .width = 95, .format = "dd/MM/yyyy"},
                        {.field = "TipoDocumentoCruce", .title = "TipoDocumentoCruce", .width = 80},
                        {.field = "NumeroDocumentoCruce", .title = "NumeroDocumentoCruce", .width = 90},
                        {.field = "Tipo", .title = "Tipo", .width = 100}},
           .izquierda = 100,
           .arriba = 250}) {}

namespace treasury {
// Forwards opener unchanged to the base form's abrir.
void abrirConsignacionesPendientes(ui::Session& session, std::string opener) {
  session.form<TConsignacionesPendientesForm>().abrir(opener);
}
}  // namespace treasury
