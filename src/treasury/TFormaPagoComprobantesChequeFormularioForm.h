// treasury/TFormaPagoComprobantesChequeFormularioForm.h — one cheque of the cash voucher
// whose payment is being registered (instrument_entry_form.h).
#pragma once
#include "documents/instrument_entry_form.h"

class TFormaPagoComprobantesChequeFormularioForm : public InstrumentEntryForm {
 public:
  explicit TFormaPagoComprobantesChequeFormularioForm(ui::Session& session);
};
