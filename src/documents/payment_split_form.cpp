/*
 * Runs the modal payment-split window for a header. mostrarSobre loads the header's amounts into
 * six boxes; each box shows the raw number while typed and the money format after, and leaving a
 * box recomputes the change. Every way out (Registrar, Salir, F6, Esc, closing the window) goes
 * through botonRegistrarClick, which calls registrar and closes only when the outcome allows it.
 * The state set by mostrarSobre (reference, total, third party, date) is what montoExit,
 * dentroDelCupo and relacionar read later.
 */
#include "documents/payment_split_form.h"

#include "common/amount_box.h"
#include "common/session_context.h"
#include "documents/document_payment.h"
#include "documents/pricing.h"
#include "ui/cell.h"

namespace {
// Amounts below 1 show as empty boxes, so that only real amounts show.
std::string montoText(double value) { return value < 1 ? std::string() : common::amountText(value); }
}  // namespace

// The amounts come from documents::paymentAmounts; the other fields are read straight from the
// header row's columns.
PaymentSplitForm::Encabezado PaymentSplitForm::encabezadoDe(const db::Row& head) {
  return {.amounts = documents::paymentAmounts(head),
          .total = head.number("Total"),
          .cambio = head.number("Cambio"),
          .tercero = head.text("Tercero"),
          .fecha = head.text("Fecha"),
          .observaciones = head.text("ObservacionesFormaPago")};
}

PaymentSplitForm::PaymentSplitForm(ui::Session& session, payments::Kind kind) : ui::Form(session), kind_(kind) {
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
  // Returning false refuses this close request itself; botonRegistrarClick decides whether cerrar
  // runs.
  onCloseQuery([this] {
    botonRegistrarClick();
    return false;
  });
}

void PaymentSplitForm::layout() {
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
  // Buttons are 144 wide and placed 150 apart, at x 8, 158, 308 and 458.
  for (ui::Button* b : {&botonRegistrar, &botonCheques, &botonConsignaciones, &botonSalir}) {
    b->setBounds(x, 430, 144, 44);
    x += 150;
  }
  botonRegistrar.setHint("Registrar pago (F6)");
}

// Must run before the user types: it sets the fields the box handlers and the registration read.
void PaymentSplitForm::mostrarSobre(const payments::CrossRef& ref, const Encabezado& head, ui::Handler alCerrar) {
  ref_ = ref;
  alCerrar_ = std::move(alCerrar);
  total_ = head.total;
  tercero_ = head.tercero;
  fecha_ = head.fecha;
  std::string titulo = "Forma de pago para " + ref.tipo + " No. " + std::to_string(ref.numero);
  setCaption(titulo);
  labelTitulo.setCaption(titulo);
  mostrar(head.amounts, head.cambio);
  memoObservaciones.setText(head.observaciones);
  bool conTercero = payments::hasThirdParty(tercero_);
  // Credit, cheque and deposit count against the third party's credit, so they stay disabled
  // without a third party.
  for (ui::Edit* box : {&editCredito, &editCheque, &editConsignacion}) box->setEnabled(conTercero);
  show();
  editEfectivo.focus();
}

void PaymentSplitForm::guardarCambio(double) {}

void PaymentSplitForm::mostrar(const payments::Amounts& a, double cambio) {
  editEfectivo.setText(montoText(a.efectivo));
  editCredito.setText(montoText(a.credito));
  editCheque.setText(montoText(a.cheque));
  editTarjeta.setText(montoText(a.tarjeta));
  editConsignacion.setText(montoText(a.consignacion));
  editBono.setText(montoText(a.bono));
  // A voucher's change may be negative, so it uses the "$#,##0.00" mask.
  editCambio.setText(kind_ == payments::Kind::Comprobante ? ui::formatCell(cambio, "$#,##0.00")
                                                          : common::amountText(cambio));
}

// The raw number is typed over, without the money format.
void PaymentSplitForm::montoEnter(ui::Edit& box) {
  // Text that does not parse is left as typed.
  if (auto value = common::parseAmount(box.text())) box.setText(documents::boxNumber(*value));
}

// All six boxes are validated first; a value of 0 or less clears the box. Example: total 100 with
// 30 in cash shows a shortfall of 70.
void PaymentSplitForm::montoExit(ui::Edit& box) {
  auto typed = tecleado();
  if (!typed) return;
  double value = common::parseAmount(box.text()).value_or(0);
  if (value <= 0) return box.clear();
  box.setText(common::amountText(value));
  // Only boxes that count against credit are checked against the available credit before
  // recomputing.
  bool aCredito = &box == &editCredito || &box == &editCheque || &box == &editConsignacion;
  if (aCredito && !dentroDelCupo(box, *typed)) return;
  payments::Split split = payments::recompute(*typed, total_, kind_);
  editCambio.setText(kind_ == payments::Kind::Comprobante ? ui::formatCell(split.cambio, "$#,##0.00")
                                                          : common::amountText(split.cambio));
  guardarCambio(split.cambio);
  if (split.faltante > 0) ui::error(*this, payments::shortfallMessage(split.faltante));
}

// Against the credit the third party has now plus what this header took before.
bool PaymentSplitForm::dentroDelCupo(ui::Edit& box, const payments::Amounts& typed) {
  // Compares against what the stored header already holds, so amounts it took before are not
  // counted twice; without a credit row or a stored header the amount passes.
  auto cupo = payments::availableCredit(*common::context(session()).company(), tercero_);
  auto head = leer();
  if (!cupo || !head || !payments::exceedsCredit(head->amounts, typed, *cupo)) return true;
  ui::error(*this, payments::creditMessage(*cupo));
  box.clear();
  box.focus();
  return false;
}

// Boxes are read from Efectivo to Bono; the first refused one is cleared and focused, and nullopt
// stops the caller.
std::optional<payments::Amounts> PaymentSplitForm::tecleado() {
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

void PaymentSplitForm::botonRegistrarClick() {
  auto typed = tecleado();
  if (!typed) return;
  Registro r = registrar(*typed, memoObservaciones.text());
  if (r.refusal) {
    ui::error(*this, *r.refusal);
    // A voided or deleted header has nothing left to pay here.
    if (!r.sinCupo) cerrar();
    return;
  }
  // After a registration, the boxes show what is stored rather than what was typed.
  if (auto head = leer()) mostrar(head->amounts, head->cambio);
  if (r.split.faltante > 0) {
    ui::error(*this, payments::shortfallMessage(r.split.faltante));
    // A document stays open while short; a voucher closes after showing the shortfall.
    if (kind_ == payments::Kind::Documento) return;
  }
  cerrar();
}

// The window closes first, then the alCerrar_ callback runs if one was given.
void PaymentSplitForm::cerrar() {
  close();
  if (alCerrar_) alCerrar_();
}

void PaymentSplitForm::relacionar(const payments::Instrument& instrument, ui::Edit& box) {
  // An empty box becomes "0", which the Positive check refuses, so the user sees sinValor.
  if (box.text().empty()) box.setText("0");
  auto monto = payments::typedAmount(box.text(), payments::Sign::Positive);
  if (!monto.refusal.empty()) return ui::error(*this, instrument.sinValor);
  // The list gets the box's amount as monto and a Tipo derived from the header's code by tipoFor.
  payments::Apertura apertura{
      .ref = ref_, .fecha = fecha_, .tipo = payments::tipoFor(ref_.tipo), .tercero = tercero_, .monto = monto.value};
  (&instrument == &payments::kCheques ? listaCheques() : listaConsignaciones()).abrir(apertura);
}
