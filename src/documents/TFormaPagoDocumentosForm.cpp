#include "documents/TFormaPagoDocumentosForm.h"

#include "common/amount_box.h"
#include "common/session_context.h"
#include "documents/TFormaPagoDocumentosChequeForm.h"
#include "documents/TFormaPagoDocumentosConsignacionForm.h"
#include "documents/document_payment.h"
#include "documents/document_transaction.h"
#include "documents/pricing.h"

namespace {
// Amounts below 1 show as empty boxes, so that only real amounts show.
std::string montoText(double value) { return value < 1 ? std::string() : common::amountText(value); }
}  // namespace

TFormaPagoDocumentosForm::TFormaPagoDocumentosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Forma de Pago");
  setModal(true);
  layout();
  for (ui::Edit* box : {&editEfectivo, &editCredito, &editCheque, &editTarjeta, &editConsignacion, &editBono}) {
    box->onEnter([this, box] { montoEnter(*box); });
    box->onExit([this, box] { montoExit(*box); });
  }
  botonRegistrar.onClick([this] { botonRegistrarClick(); });
  botonSalir.onClick([this] { botonRegistrarClick(); });
  botonCheques.onClick([this] { relacionar(payments::kCheques, editCheque); });
  botonConsignaciones.onClick([this] { relacionar(payments::kConsignaciones, editConsignacion); });
  onKey(ui::Key::F6, [this] { botonRegistrarClick(); });
  onKey(ui::Key::Esc, [this] { botonRegistrarClick(); });
  onCloseQuery([this] {
    botonRegistrarClick();
    return false;
  });
}

void TFormaPagoDocumentosForm::layout() {
  setBounds(-1, -1, 620, 520);
  labelTitulo.setBounds(8, 8, 600, 24);
  labelTitulo.setBold(true);
  grupoFormasPago.setBounds(8, 40, 600, 380);
  common::placeColumn({&editEfectivo, &editCredito, &editCheque, &editTarjeta, &editConsignacion, &editBono,
                       &editCambio, &memoObservaciones},
                      8, 330, 28);
  memoObservaciones.setSize(330, 80);
  memoObservaciones.setMaxLength(255);
  etiquetas_.place({{&editEfectivo, "Efectivo:"},
                    {&editCredito, "Crédito personal:"},
                    {&editCheque, "Cheque:"},
                    {&editTarjeta, "Tarjeta crédito/débito:"},
                    {&editConsignacion, "Consignación/Transferencia/Giro:"},
                    {&editBono, "Bono Sodexo/Caja/Otros:"},
                    {&editCambio, "Cambio:"},
                    {&memoObservaciones, "Observaciones de forma de pago:"}});
  editCambio.setReadOnly(true);
  int x = 8;
  for (ui::Button* b : {&botonRegistrar, &botonCheques, &botonConsignaciones, &botonSalir}) {
    b->setBounds(x, 430, 144, 44);
    x += 150;
  }
  botonRegistrar.setHint("Registrar pago (F6)");
}

void TFormaPagoDocumentosForm::abrir(const documents::DocumentKey& key, documents::Modo modo, ui::Handler alCerrar) {
  auto& ctx = common::context(session());
  auto head = documents::header(ctx, key);
  if (!head) return ui::error(*this, documents::missing(key).message);
  if (head->text("Estado") == "Anulada") return ui::error(*this, documents::voided(key).message);
  key_ = key;
  modo_ = modo;
  alCerrar_ = std::move(alCerrar);
  total_ = head->number("Total");
  tercero_ = head->text("Tercero");
  fecha_ = head->text("Fecha");
  std::string titulo = "Forma de pago para " + key.documento + " No. " + std::to_string(key.numero);
  setCaption(titulo);
  labelTitulo.setCaption(titulo);
  mostrar(documents::paymentAmounts(*head), head->number("Cambio"));
  memoObservaciones.setText(head->text("ObservacionesFormaPago"));
  bool conTercero = payments::hasThirdParty(tercero_);
  for (ui::Edit* box : {&editCredito, &editCheque, &editConsignacion}) box->setEnabled(conTercero);
  show();
  editEfectivo.focus();
}

void TFormaPagoDocumentosForm::mostrar(const payments::Amounts& a, double cambio) {
  editEfectivo.setText(montoText(a.efectivo));
  editCredito.setText(montoText(a.credito));
  editCheque.setText(montoText(a.cheque));
  editTarjeta.setText(montoText(a.tarjeta));
  editConsignacion.setText(montoText(a.consignacion));
  editBono.setText(montoText(a.bono));
  editCambio.setText(common::amountText(cambio));
}

// The raw number is typed over, without the money format.
void TFormaPagoDocumentosForm::montoEnter(ui::Edit& box) {
  if (auto value = common::parseAmount(box.text())) box.setText(documents::boxNumber(*value));
}

void TFormaPagoDocumentosForm::montoExit(ui::Edit& box) {
  auto typed = tecleado();
  if (!typed) return;
  double value = common::parseAmount(box.text()).value_or(0);
  if (value <= 0) return box.clear();
  box.setText(common::amountText(value));
  bool aCredito = &box == &editCredito || &box == &editCheque || &box == &editConsignacion;
  if (aCredito && !dentroDelCupo(box, *typed)) return;
  payments::Split split = payments::recompute(*typed, total_, payments::Kind::Documento);
  editCambio.setText(common::amountText(split.cambio));
  if (split.faltante > 0) ui::error(*this, payments::shortfallMessage(split.faltante));
}

// Against the credit the customer has now plus what this document took before.
bool TFormaPagoDocumentosForm::dentroDelCupo(ui::Edit& box, const payments::Amounts& typed) {
  auto& ctx = common::context(session());
  auto cupo = payments::availableCredit(*ctx.company(), tercero_);
  auto head = documents::header(ctx, key_);
  if (!cupo || !head || !payments::exceedsCredit(documents::paymentAmounts(*head), typed, *cupo)) return true;
  ui::error(*this, payments::creditMessage(*cupo));
  box.clear();
  box.focus();
  return false;
}

std::optional<payments::Amounts> TFormaPagoDocumentosForm::tecleado() {
  payments::Amounts a;
  for (auto [box, value] : {std::pair{&editEfectivo, &a.efectivo}, {&editCredito, &a.credito},
                            {&editCheque, &a.cheque}, {&editTarjeta, &a.tarjeta},
                            {&editConsignacion, &a.consignacion}, {&editBono, &a.bono}}) {
    auto typed = payments::typedAmount(box->text(), payments::Sign::NotNegative);
    if (!typed.refusal.empty()) {
      ui::error(*this, typed.refusal);
      box->clear();
      box->focus();
      return std::nullopt;
    }
    *value = typed.value;
  }
  return a;
}

void TFormaPagoDocumentosForm::botonRegistrarClick() {
  auto typed = tecleado();
  if (!typed) return;
  auto& ctx = common::context(session());
  auto r = documents::registerPayment(ctx, key_, *typed, memoObservaciones.text(), modo_);
  if (!r.outcome) {
    ui::error(*this, r.outcome.message);
    // A voided or deleted document has nothing left to pay here.
    if (!r.sinCupo) cerrar();
    return;
  }
  if (auto head = documents::header(ctx, key_)) mostrar(documents::paymentAmounts(*head), head->number("Cambio"));
  if (r.split.faltante > 0) return ui::error(*this, payments::shortfallMessage(r.split.faltante));
  cerrar();
}

void TFormaPagoDocumentosForm::cerrar() {
  close();
  if (alCerrar_) alCerrar_();
}

void TFormaPagoDocumentosForm::relacionar(const payments::Instrument& instrument, ui::Edit& box) {
  if (box.text().empty()) box.setText("0");
  auto monto = payments::typedAmount(box.text(), payments::Sign::Positive);
  if (!monto.refusal.empty()) return ui::error(*this, instrument.sinValor);
  auto apertura = aperturaInstrumentos(monto.value);
  if (&instrument == &payments::kCheques)
    session().form<TFormaPagoDocumentosChequeForm>().abrir(apertura);
  else
    session().form<TFormaPagoDocumentosConsignacionForm>().abrir(apertura);
}

payments::Apertura TFormaPagoDocumentosForm::aperturaInstrumentos(double monto) const {
  return {.ref = {.empresa = key_.empresa, .sucursal = key_.sucursal, .tipo = key_.documento, .numero = key_.numero},
          .fecha = fecha_,
          .tipo = payments::tipoFor(key_.documento),
          .tercero = tercero_,
          .monto = monto};
}
