#include "documents/TFormaPagoDocumentosConsignacionFormularioForm.h"

TFormaPagoDocumentosConsignacionFormularioForm::TFormaPagoDocumentosConsignacionFormularioForm(ui::Session& session)
    : InstrumentEntryForm(session, payments::kConsignaciones,
                          {.caption = "Crear consignación",
                           .numero = "Número consignación:",
                           .valor = "Valor consignación:",
                           .fecha = "Fecha consignación:"}) {}
