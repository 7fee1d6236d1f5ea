// treasury/TFormaPagoComprobantesConsignacionFormularioForm.h — one deposit or transfer of the cash voucher
// whose payment is being registered (instrument_entry_form.h).
#pragma once
#include "documents/instrument_entry_form.h"

class TFormaPagoComprobantesConsignacionFormularioForm : public InstrumentEntryForm {
 public:
  explicit TFormaPagoComprobantesConsignacionFormularioForm(ui::Session& session);
};
