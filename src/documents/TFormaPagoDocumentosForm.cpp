/*
 * Adapts the shared payment-split form to a stored document. abrir checks that the header exists
 * and is not Anulada, keeps the key and mode, and shows the header through mostrarSobre. registrar
 * passes the typed amounts to registerPayment with the kept mode. The cheque and deposit lists
 * come from the two instrument list forms.
 */
#include "documents/TFormaPagoDocumentosForm.h"

#include "common/session_context.h"
#include "documents/TFormaPagoDocumentosChequeForm.h"
#include "documents/TFormaPagoDocumentosConsignacionForm.h"
#include "documents/document_payment.h"
#include "documents/document_transaction.h"

TFormaPagoDocumentosForm::TFormaPagoDocumentosForm(ui::Session& session)
    : PaymentSplitForm(session, payments::Kind::Documento) {}

void TFormaPagoDocumentosForm::abrir(const documents::DocumentKey& key, documents::Modo modo, ui::Handler alCerrar) {
  auto head = documents::header(common::context(session()), key);
  if (!head) return ui::error(*this, documents::missing(key).message);
  if (head->text("Estado") == "Anulada") return ui::error(*this, documents::voided(key).message);
  key_ = key;
  modo_ = modo;
  // key_ must be set before leer runs, because leer reads the header by key_.
  mostrarSobre({.empresa = key.empresa, .sucursal = key.sucursal, .tipo = key.documento, .numero = key.numero},
               *leer(), std::move(alCerrar));
}

std::optional<PaymentSplitForm::Encabezado> TFormaPagoDocumentosForm::leer() {
  auto head = documents::header(common::context(session()), key_);
  if (!head) return std::nullopt;
  return encabezadoDe(*head);
}

PaymentSplitForm::Registro TFormaPagoDocumentosForm::registrar(const payments::Amounts& typed,
                                                               const std::string& observaciones) {
  // modo_ is the mode given to the most recent abrir.
  auto r = documents::registerPayment(common::context(session()), key_, typed, observaciones, modo_);
  return registroDe(r);
}

InstrumentListForm& TFormaPagoDocumentosForm::listaCheques() {
  return session().form<TFormaPagoDocumentosChequeForm>();
}

InstrumentListForm& TFormaPagoDocumentosForm::listaConsignaciones() {
  return session().form<TFormaPagoDocumentosConsignacionForm>();
}
