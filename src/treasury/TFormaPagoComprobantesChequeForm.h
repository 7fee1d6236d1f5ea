// treasury/TFormaPagoComprobantesChequeForm.h — the cheques of the cash voucher whose payment
// is being registered (instrument_list_form.h).
#pragma once
#include "documents/instrument_list_form.h"

class TFormaPagoComprobantesChequeForm : public InstrumentListForm {
 public:
  explicit TFormaPagoComprobantesChequeForm(ui::Session& session);

 private:
  InstrumentEntryForm& entrada() override;
};
