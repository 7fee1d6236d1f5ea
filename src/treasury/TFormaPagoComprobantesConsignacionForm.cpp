/*
 * Lists the deposits and transfers of a voucher's payment under the consignment instrument kind,
 * and hands the base list the deposit entry form the session gives, so each line is edited there.
 */
#include "treasury/TFormaPagoComprobantesConsignacionForm.h"

#include "treasury/TFormaPagoComprobantesConsignacionFormularioForm.h"

TFormaPagoComprobantesConsignacionForm::TFormaPagoComprobantesConsignacionForm(ui::Session& session)
    : InstrumentListForm(session, payments::kConsignaciones) {}

InstrumentEntryForm& TFormaPagoComprobantesConsignacionForm::entrada() {
  return session().form<TFormaPagoComprobantesConsignacionFormularioForm>();
}
