// documents/TFormaPagoDocumentosConsignacionForm.h — "Listado de Consignaciones": the deposits
// and transfers of the document whose payment is being registered (instrument_list_form.h).
#pragma once
#include "documents/instrument_list_form.h"

class TFormaPagoDocumentosConsignacionForm : public InstrumentListForm {
 public:
  explicit TFormaPagoDocumentosConsignacionForm(ui::Session& session);

 private:
  InstrumentEntryForm& entrada() override;
};
