/*
 * Adapts the shared payment-split window to a cash voucher. abrir stores the voucher reference and
 * mode, reads the header and shows the window over it. The overridden hooks pass the session
 * context and the stored ref_ to the treasury voucher functions to read, register and keep the
 * change. The cheque and deposit lists come from the session's list forms.
 */
#include "treasury/TFormaPagoComprobantesForm.h"

#include "common/session_context.h"
#include "treasury/TFormaPagoComprobantesChequeForm.h"
#include "treasury/TFormaPagoComprobantesConsignacionForm.h"
#include "treasury/voucher_payment.h"
#include "treasury/voucher_store.h"

TFormaPagoComprobantesForm::TFormaPagoComprobantesForm(ui::Session& session)
    : PaymentSplitForm(session, payments::Kind::Comprobante) {}

// ref_ and modo_ are set before leer runs, because leer and every later hook read them; a missing
// voucher shows an error naming its type, and the window is not shown.
void TFormaPagoComprobantesForm::abrir(const treasury::VoucherRef& ref, documents::Modo modo, ui::Handler alCerrar) {
  ref_ = ref;
  modo_ = modo;
  auto head = leer();
  if (!head) return ui::error(*this, "No existe el " + std::string(treasury::voucherType(ref.documento).nombre));
  mostrarSobre({.empresa = ref.empresa, .sucursal = ref.sucursal, .tipo = ref.documento, .numero = ref.numero},
               *head, std::move(alCerrar));
}

std::optional<PaymentSplitForm::Encabezado> TFormaPagoComprobantesForm::leer() {
  auto head = treasury::voucherHeader(common::context(session()), ref_);
  if (!head) return std::nullopt;
  return encabezadoDe(*head);
}

PaymentSplitForm::Registro TFormaPagoComprobantesForm::registrar(const payments::Amounts& typed,
                                                                 const std::string& observaciones) {
  auto r = treasury::registerVoucherPayment(common::context(session()), ref_, typed, observaciones, modo_);
  return registroDe(r);
}

void TFormaPagoComprobantesForm::guardarCambio(double cambio) {
  treasury::storeVoucherChange(common::context(session()), ref_, cambio);
}

InstrumentListForm& TFormaPagoComprobantesForm::listaCheques() {
  return session().form<TFormaPagoComprobantesChequeForm>();
}

InstrumentListForm& TFormaPagoComprobantesForm::listaConsignaciones() {
  return session().form<TFormaPagoComprobantesConsignacionForm>();
}
