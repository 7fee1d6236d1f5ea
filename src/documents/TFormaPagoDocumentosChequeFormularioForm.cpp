#include "documents/TFormaPagoDocumentosChequeFormularioForm.h"

TFormaPagoDocumentosChequeFormularioForm::TFormaPagoDocumentosChequeFormularioForm(ui::Session& session)
    : InstrumentEntryForm(session, payments::kCheques,
                          {.caption = "Crear cheque",
                           .numero = "Número de cheque:",
                           .valor = "Valor del cheque:",
                           .fecha = "Fecha del cheque:"}) {}
