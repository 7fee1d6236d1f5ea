// documents/instrument_entry_form.h — the entry window of one cheque or deposit of a header,
// shared by the cheque and deposit entries of documents (and of cash vouchers): each derived
// screen names its instrument and captions.
//
//   session().form<TFormaPagoDocumentosChequeFormularioForm>().abrir(apertura, 0, [this] { cargar(); });
//
// The number is checked against every other row when it is left and again on saving; the
// value against what the payment form leaves for the header's other rows.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/field_labels.h"
#include "documents/payment_instruments.h"
#include "ui/ui.h"

class InstrumentEntryForm : public ui::Form {
 public:
  // Runs once the row is stored and the window closed.
  using AlGuardar = std::function<void()>;

  // id 0 starts a new row of the header; otherwise edits the header's row id.
  void abrir(const payments::Apertura& apertura, std::int64_t id, AlGuardar alGuardar);

  ui::Combo comboBanco{*this, "comboBanco"};
  ui::Edit editCuenta{*this, "editCuenta"};
  ui::Edit editNumero{*this, "editNumero"};
  ui::Edit editValor{*this, "editValor"};
  ui::DateBox dateFecha{*this, "dateFecha"};
  ui::Combo comboCuentaDestino{*this, "comboCuentaDestino"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar"};

 protected:
  // The captions follow the instrument.
  InstrumentEntryForm(ui::Session& session, const payments::Instrument& instrument);

 private:
  void editNumeroExit();
  void editValorExit();
  void botonGuardarClick();
  bool numeroLibre();
  std::optional<double> valorAdmitido();
  bool completo() const;
  void cargar(const std::optional<db::Row>& row);

  const payments::Instrument& instrument_;
  payments::Apertura apertura_;
  std::int64_t id_ = 0;
  AlGuardar alGuardar_;
  common::FieldLabels etiquetas_{150};
};
