/*
 * Cheque payment list: the shared InstrumentListForm over payments::kCheques, whose entry form is
 * the session's cheque form.
 */
#include "treasury/TFormaPagoComprobantesChequeForm.h"

#include "treasury/TFormaPagoComprobantesChequeFormularioForm.h"

TFormaPagoComprobantesChequeForm::TFormaPagoComprobantesChequeForm(ui::Session& session)
    : InstrumentListForm(session, payments::kCheques) {}

InstrumentEntryForm& TFormaPagoComprobantesChequeForm::entrada() {
  return session().form<TFormaPagoComprobantesChequeFormularioForm>();
}
