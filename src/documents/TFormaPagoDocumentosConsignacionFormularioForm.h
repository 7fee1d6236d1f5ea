// documents/TFormaPagoDocumentosConsignacionFormularioForm.h — "Crear consignación": one
// deposit or transfer of the document whose payment is being registered
// (instrument_entry_form.h).
#pragma once
#include "documents/instrument_entry_form.h"

class TFormaPagoDocumentosConsignacionFormularioForm : public InstrumentEntryForm {
 public:
  explicit TFormaPagoDocumentosConsignacionFormularioForm(ui::Session& session);
};
