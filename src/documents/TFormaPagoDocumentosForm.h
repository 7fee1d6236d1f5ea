// documents/TFormaPagoDocumentosForm.h — "Forma de Pago" of a sales delivery note or invoice
// (payment_split_form.h): the split is registered through document_payment.h; the window
// closes once the total is covered.
//
//   session().form<TFormaPagoDocumentosForm>().abrir(key, modo, [this] { abrirEncabezado(); });
//
// The typed amounts stay in the window until they are registered, so that the document's
// stored columns always hold what was taken from the customer's credit.
#pragma once
#include "documents/document_types.h"
#include "documents/lifecycle.h"
#include "documents/payment_split_form.h"

class TFormaPagoDocumentosForm : public PaymentSplitForm {
 public:
  explicit TFormaPagoDocumentosForm(ui::Session& session);
  // modo names the editor's audit row of each registration; alCerrar runs once the window
  // closed (the editor reads its header again).
  void abrir(const documents::DocumentKey& key, documents::Modo modo, ui::Handler alCerrar);

 private:
  std::optional<Encabezado> leer() override;
  Registro registrar(const payments::Amounts& typed, const std::string& observaciones) override;
  InstrumentListForm& listaCheques() override;
  InstrumentListForm& listaConsignaciones() override;

  documents::DocumentKey key_;
  documents::Modo modo_ = documents::Modo::Editando;
};
