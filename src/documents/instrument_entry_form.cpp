/*
 * Runs the modal entry of one cheque or deposit row under a header. abrir loads the bank and
 * destination account lists and, for an existing id, the stored row, then shows the window.
 * Leaving the number or value box checks it at once, and saving repeats every check before
 * payments::save writes the row and the callback runs. The instrument decides the captions,
 * whether the bank and account boxes show, and which columns are read.
 */
#include "documents/instrument_entry_form.h"

#include <cmath>

#include "common/amount_box.h"
#include "common/date_text.h"
#include "common/session_context.h"
#include "common/date_box_text.h"
#include "documents/payment_split.h"

namespace {
constexpr const char* kSeleccione = "Seleccione";

// The placeholder goes first, so index 0 is "Seleccione" and means nothing is chosen.
std::vector<std::string> conSeleccione(std::vector<std::string> items) {
  items.insert(items.begin(), kSeleccione);
  return items;
}

// Amounts are compared in whole cents after rounding, so 0.1 plus 0.2 against 0.3 compares 30 with
// 30.
std::int64_t cents(double value) { return std::llround(value * 100); }

// Captions of the window and of its number, value and date boxes.
struct Captions {
  const char *caption, *numero, *valor, *fecha;
};
Captions captionsOf(const payments::Instrument& instrument) {
  // Matched by address: kCheques gets the cheque captions, and any other instrument gets the
  // deposit ones.
  if (&instrument == &payments::kCheques)
    return {"Crear cheque", "Número de cheque:", "Valor del cheque:", "Fecha del cheque:"};
  return {"Crear consignación", "Número consignación:", "Valor consignación:", "Fecha consignación:"};
}
}  // namespace

InstrumentEntryForm::InstrumentEntryForm(ui::Session& session, const payments::Instrument& instrument)
    : ui::Form(session), instrument_(instrument) {
  const Captions captions = captionsOf(instrument);
  setCaption(captions.caption);
  setModal(true);
  setBounds(-1, -1, 520, 300);
  common::placeColumn({&comboBanco, &editCuenta, &editNumero, &editValor, &dateFecha, &comboCuentaDestino}, 8, 330,
                      12);
  if (instrument_.conBanco) {
    etiquetas_.place({{&comboBanco, "Banco del cheque:"},
                      {&editCuenta, "Cuenta del cheque:"},
                      {&editNumero, captions.numero},
                      {&editValor, captions.valor},
                      {&dateFecha, captions.fecha},
                      {&comboCuentaDestino, "Cuenta destino:"}});
  } else {
    // An instrument without a bank hides the bank and account boxes and gives them no labels.
    comboBanco.hide();
    editCuenta.hide();
    etiquetas_.place({{&editNumero, captions.numero},
                      {&editValor, captions.valor},
                      {&dateFecha, captions.fecha},
                      {&comboCuentaDestino, "Cuenta destino:"}});
  }
  editCuenta.setMaxLength(20);
  editNumero.setMaxLength(20);
  botonGuardar.setBounds(8, 230, 140, 34);
  botonGuardar.setHint("Guardar (F6)");
  editNumero.onExit([this] { editNumeroExit(); });
  editValor.onExit([this] { editValorExit(); });
  botonGuardar.onClick([this] { botonGuardarClick(); });
  onKey(ui::Key::F6, [this] { botonGuardarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void InstrumentEntryForm::abrir(const payments::Apertura& apertura, std::int64_t id, AlGuardar alGuardar) {
  auto& ctx = common::context(session());
  std::optional<db::Row> row;
  if (id != 0) {
    row = payments::stored(*ctx.company(), instrument_, apertura.ref, id);
    // A row that no longer exists is reported before any state changes, and the window is not
    // shown.
    if (!row) return ui::error(*this, instrument_.noExiste);
  }
  apertura_ = apertura;
  id_ = id;
  alGuardar_ = std::move(alGuardar);
  setCaption((id == 0 ? instrument_.tituloRegistrar : instrument_.tituloEditar) + apertura_.ref.mark());
  db::Lease c = ctx.company();
  // The items are set before cargar, so setting a stored text can select its item.
  if (instrument_.conBanco) comboBanco.setItems(conSeleccione(payments::bankNames(*c)));
  comboCuentaDestino.setItems(conSeleccione(payments::destinationAccounts(*c, apertura_)));
  cargar(row);
  show();
  (instrument_.conBanco ? static_cast<ui::Widget&>(comboBanco) : editNumero).focus();
}

void InstrumentEntryForm::cargar(const std::optional<db::Row>& row) {
  auto text = [&](const char* column) { return row ? row->text(column) : std::string(); };
  comboBanco.setText(row ? text("BancoCheque") : kSeleccione);
  // A stored bank that is no longer in the list leaves no item selected, so the placeholder is
  // selected instead; the destination account below is handled the same way.
  if (comboBanco.itemIndex() < 0) comboBanco.setItemIndex(0);
  editCuenta.setText(instrument_.conBanco ? text("CuentaCheque") : "");
  editNumero.setText(text(instrument_.numero));
  editValor.setText(row ? common::amountText(row->number(instrument_.valor)) : "");
  if (row)
    dateFecha.setText(common::dateBoxText(text(instrument_.fecha)));
  else
    dateFecha.setDate(common::today());
  comboCuentaDestino.setText(row ? text("CuentaBanco") : kSeleccione);
  if (comboCuentaDestino.itemIndex() < 0) comboCuentaDestino.setItemIndex(0);
}

void InstrumentEntryForm::editNumeroExit() {
  // An empty number is left for completo to refuse on saving.
  if (!editNumero.text().empty()) numeroLibre();
}

bool InstrumentEntryForm::numeroLibre() {
  // The row id_ is passed to numberTaken, so that an edited row can keep its own number.
  if (!payments::numberTaken(*common::context(session()).company(), instrument_, editNumero.text(), id_)) return true;
  ui::error(*this, instrument_.yaExiste);
  editNumero.focus();
  return false;
}

void InstrumentEntryForm::editValorExit() {
  if (!editValor.text().empty()) valorAdmitido();
}

// The header's other rows and this value together may not pass the payment form's amount.
std::optional<double> InstrumentEntryForm::valorAdmitido() {
  // typedAmount reports a rejected text through a non-empty refusal, which is checked before the
  // value is used.
  auto valor = payments::typedAmount(editValor.text(), payments::Sign::Positive);
  if (!valor.refusal.empty()) {
    ui::error(*this, valor.refusal);
    editValor.focus();
    return std::nullopt;
  }
  // sumFor leaves out row id_, so an edit counts the new value instead of the stored one. A
  // payment form of 100.00 with other rows of 60.50 admits up to 39.50; 39.51 gives 10001 cents
  // and is refused.
  double otros = payments::sumFor(*common::context(session()).company(), instrument_, apertura_.ref, id_);
  if (cents(otros) + cents(valor.value) > cents(apertura_.monto)) {
    ui::error(*this, instrument_.excede);
    editValor.focus();
    return std::nullopt;
  }
  return valor.value;
}

bool InstrumentEntryForm::completo() const {
  auto elegido = [](const ui::Combo& c) { return !c.text().empty() && c.text() != kSeleccione; };
  bool comunes = !editValor.text().empty() && elegido(comboCuentaDestino);
  // Without a bank only the value and the destination account are required, so the number may then
  // be empty.
  if (!instrument_.conBanco) return comunes;
  return comunes && elegido(comboBanco) && !editCuenta.text().empty() && !editNumero.text().empty();
}

void InstrumentEntryForm::botonGuardarClick() {
  // The checks run in this order, and the first failure stops the save.
  if (!completo()) return ui::error(*this, "Debe completar los datos");
  if (!numeroLibre()) return;
  auto valor = valorAdmitido();
  if (!valor) return;
  auto fecha = common::isoDate(dateFecha.text());
  // An empty date box passes and is stored as an empty date; only text that is not a real
  // dd/MM/yyyy date is refused.
  if (!dateFecha.text().empty() && !fecha) {
    ui::error(*this, "La fecha " + dateFecha.text() + " no es válida");
    return dateFecha.focus();
  }
  payments::Entry entry{.id = id_,
                        .numero = editNumero.text(),
                        .valor = *valor,
                        .fecha = fecha.value_or(""),
                        .cuentaBanco = comboCuentaDestino.text(),
                        .banco = instrument_.conBanco ? comboBanco.text() : "",
                        .cuenta = instrument_.conBanco ? editCuenta.text() : ""};
  auto saved = payments::save(common::context(session()), instrument_, apertura_, entry);
  // A refusal from save keeps the window open, with focus on the number.
  if (saved.refusal) {
    ui::error(*this, *saved.refusal);
    return editNumero.focus();
  }
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
  ui::message(*this, instrument_.guardado);
  // The window closes before the callback, so a list that reloads in it does so after this window
  // is gone.
  close();
  if (alGuardar_) alGuardar_();
}
