/*
 * Lists the deposits and transfers of a document's payment through InstrumentListForm with the
 * consignaciones kind, with entries going to the consignación entry form.
 */
#include "documents/TFormaPagoDocumentosConsignacionForm.h"

#include "documents/TFormaPagoDocumentosConsignacionFormularioForm.h"

TFormaPagoDocumentosConsignacionForm::TFormaPagoDocumentosConsignacionForm(ui::Session& session)
    : InstrumentListForm(session, payments::kConsignaciones) {}

InstrumentEntryForm& TFormaPagoDocumentosConsignacionForm::entrada() {
  return session().form<TFormaPagoDocumentosConsignacionFormularioForm>();
}
