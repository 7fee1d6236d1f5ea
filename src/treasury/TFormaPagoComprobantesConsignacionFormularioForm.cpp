/*
 * Builds the entry form for one deposit or transfer, bound to the consignment instrument kind.
 */
#include "treasury/TFormaPagoComprobantesConsignacionFormularioForm.h"

TFormaPagoComprobantesConsignacionFormularioForm::TFormaPagoComprobantesConsignacionFormularioForm(ui::Session& session)
    : InstrumentEntryForm(session, payments::kConsignaciones) {}
