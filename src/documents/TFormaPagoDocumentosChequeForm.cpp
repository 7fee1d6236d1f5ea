/*
 * Lists the cheques of a document's payment through the shared InstrumentListForm in cheque mode,
 * with new entries going to the cheque entry form.
 */
#include "documents/TFormaPagoDocumentosChequeForm.h"

#include "documents/TFormaPagoDocumentosChequeFormularioForm.h"

TFormaPagoDocumentosChequeForm::TFormaPagoDocumentosChequeForm(ui::Session& session)
    : InstrumentListForm(session, payments::kCheques) {}

InstrumentEntryForm& TFormaPagoDocumentosChequeForm::entrada() {
  return session().form<TFormaPagoDocumentosChequeFormularioForm>();
}
