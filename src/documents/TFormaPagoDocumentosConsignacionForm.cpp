#include "documents/TFormaPagoDocumentosConsignacionForm.h"

#include "documents/TFormaPagoDocumentosConsignacionFormularioForm.h"

TFormaPagoDocumentosConsignacionForm::TFormaPagoDocumentosConsignacionForm(ui::Session& session)
    : InstrumentListForm(
          session, payments::kConsignaciones, "Listado de Consignaciones", "Gestión de consignaciones",
          {{.field = "NumeroConsignacion", .title = "Numero consignación", .width = 160},
           {.field = "ValorConsignacion", .title = "Valor consignación", .width = 150, .align = ui::Align::Right,
            .format = "$#,##0.00"},
           {.field = "FechaConsignacion", .title = "Fecha consignación", .width = 130, .format = "dd/MM/yyyy"},
           {.field = "CuentaBanco", .title = "Banco - cuenta destino", .width = 220}}) {}

InstrumentEntryForm& TFormaPagoDocumentosConsignacionForm::entrada() {
  return session().form<TFormaPagoDocumentosConsignacionFormularioForm>();
}
