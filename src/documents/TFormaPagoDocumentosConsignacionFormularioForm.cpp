/*
 * Deposit entry form: the shared InstrumentEntryForm set to the consignaciones kind.
 */
#include "documents/TFormaPagoDocumentosConsignacionFormularioForm.h"

TFormaPagoDocumentosConsignacionFormularioForm::TFormaPagoDocumentosConsignacionFormularioForm(ui::Session& session)
    : InstrumentEntryForm(session, payments::kConsignaciones) {}
