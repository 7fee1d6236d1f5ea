// documents/TFormaPagoDocumentosChequeForm.h — "Listado de Cheques": the cheques of the
// document whose payment is being registered (instrument_list_form.h).
#pragma once
#include "documents/instrument_list_form.h"

class TFormaPagoDocumentosChequeForm : public InstrumentListForm {
 public:
  explicit TFormaPagoDocumentosChequeForm(ui::Session& session);

 private:
  InstrumentEntryForm& entrada() override;
};
