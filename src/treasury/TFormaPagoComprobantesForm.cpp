#include "treasury/TFormaPagoComprobantesForm.h"

#include "common/session_context.h"
#include "documents/document_payment.h"
#include "treasury/TFormaPagoComprobantesChequeForm.h"
#include "treasury/TFormaPagoComprobantesConsignacionForm.h"
#include "treasury/voucher_payment.h"
#include "treasury/voucher_store.h"

TFormaPagoComprobantesForm::TFormaPagoComprobantesForm(ui::Session& session)
    : PaymentSplitForm(session, payments::Kind::Comprobante) {}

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
  return Encabezado{.amounts = documents::paymentAmounts(*head),
                    .total = head->number("Total"),
                    .cambio = head->number("Cambio"),
                    .tercero = head->text("Tercero"),
                    .fecha = head->text("Fecha"),
                    .observaciones = head->text("ObservacionesFormaPago")};
}

PaymentSplitForm::Registro TFormaPagoComprobantesForm::registrar(const payments::Amounts& typed,
                                                                 const std::string& observaciones) {
  auto r = treasury::registerVoucherPayment(common::context(session()), ref_, typed, observaciones, modo_);
  if (!r.outcome) return {.refusal = r.outcome.message, .sinCupo = r.sinCupo, .split = r.split};
  return {.split = r.split};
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
