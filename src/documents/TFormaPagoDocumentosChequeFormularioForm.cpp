/*
 * Cheque entry form: the shared InstrumentEntryForm set to the cheque kind.
 */
#include "documents/TFormaPagoDocumentosChequeFormularioForm.h"

TFormaPagoDocumentosChequeFormularioForm::TFormaPagoDocumentosChequeFormularioForm(ui::Session& session)
    : InstrumentEntryForm(session, payments::kCheques) {}
