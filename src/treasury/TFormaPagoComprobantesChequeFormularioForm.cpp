/*
 * Builds the entry form for one cheque, bound to the cheque instrument kind.
 */
#include "treasury/TFormaPagoComprobantesChequeFormularioForm.h"

TFormaPagoComprobantesChequeFormularioForm::TFormaPagoComprobantesChequeFormularioForm(ui::Session& session)
    : InstrumentEntryForm(session, payments::kCheques) {}
