// documents/TFormaPagoDocumentosChequeFormularioForm.h — "Crear cheque": one cheque of the
// document whose payment is being registered (instrument_entry_form.h).
#pragma once
#include "documents/instrument_entry_form.h"

class TFormaPagoDocumentosChequeFormularioForm : public InstrumentEntryForm {
 public:
  explicit TFormaPagoDocumentosChequeFormularioForm(ui::Session& session);
};
