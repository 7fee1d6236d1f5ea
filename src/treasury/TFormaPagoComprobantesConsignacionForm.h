// treasury/TFormaPagoComprobantesConsignacionForm.h — the deposits and transfers of the cash voucher whose payment
// is being registered (instrument_list_form.h).
#pragma once
#include "documents/instrument_list_form.h"

class TFormaPagoComprobantesConsignacionForm : public InstrumentListForm {
 public:
  explicit TFormaPagoComprobantesConsignacionForm(ui::Session& session);

 private:
  InstrumentEntryForm& entrada() override;
};
