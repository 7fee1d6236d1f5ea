// treasury/TFormaPagoComprobantesForm.h — "Forma de Pago" of a cash voucher
// (payment_split_form.h): the change is stored as it is computed, negative while short, and
// the window closes after every registration (voucher_payment.h).
//
//   session().form<TFormaPagoComprobantesForm>().abrir(ref, modo, [this] { leerEncabezado(); });
#pragma once
#include "documents/lifecycle.h"
#include "documents/payment_split_form.h"
#include "treasury/voucher_types.h"

class TFormaPagoComprobantesForm : public PaymentSplitForm {
 public:
  explicit TFormaPagoComprobantesForm(ui::Session& session);
  void abrir(const treasury::VoucherRef& ref, documents::Modo modo, ui::Handler alCerrar);

 private:
  std::optional<Encabezado> leer() override;
  Registro registrar(const payments::Amounts& typed, const std::string& observaciones) override;
  void guardarCambio(double cambio) override;
  InstrumentListForm& listaCheques() override;
  InstrumentListForm& listaConsignaciones() override;

  treasury::VoucherRef ref_;
  documents::Modo modo_ = documents::Modo::Editando;
};
