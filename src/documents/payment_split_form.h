// documents/payment_split_form.h — the payment window over any header: splits its total over
// cash, credit, cheque, card, deposit and voucher, shows the change, checks the third party's
// available credit and relates the cheques and deposits. "Registrar pago", "Salir" and Esc all
// register the split. TFormaPagoDocumentosForm (sales documents) and TFormaPagoComprobantesForm
// (cash vouchers) name their header, how it is registered, and their cheque and deposit lists.
//
// Documents keep no negative change and stay open while short; vouchers store the change at
// once, negative while short, and close after every registration.
#pragma once
#include <optional>
#include <string>

#include "common/field_labels.h"
#include "db/row.h"
#include "documents/instrument_list_form.h"
#include "documents/payment_instruments.h"
#include "documents/payment_split.h"
#include "ui/ui.h"

class PaymentSplitForm : public ui::Form {
 public:
  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::GroupBox grupoFormasPago{*this, "grupoFormasPago",
                               "Seleccione las formas de pago  y digite los valores correspondientes"};
  ui::Edit editEfectivo{grupoFormasPago, "editEfectivo"};
  ui::Edit editCredito{grupoFormasPago, "editCredito"};
  ui::Edit editCheque{grupoFormasPago, "editCheque"};
  ui::Edit editTarjeta{grupoFormasPago, "editTarjeta"};
  ui::Edit editConsignacion{grupoFormasPago, "editConsignacion"};
  ui::Edit editBono{grupoFormasPago, "editBono"};
  ui::Edit editCambio{grupoFormasPago, "editCambio"};
  ui::Memo memoObservaciones{grupoFormasPago, "memoObservaciones"};
  ui::Button botonRegistrar{*this, "botonRegistrar", "Registrar pago"};
  ui::Button botonCheques{*this, "botonCheques", "Relacionar cheque(s)"};
  ui::Button botonConsignaciones{*this, "botonConsignaciones", "Relacionar consignación(es)"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};

 protected:
  // What the window reads of its header.
  struct Encabezado {
    payments::Amounts amounts;
    double total = 0, cambio = 0;
    std::string tercero, fecha, observaciones;
  };
  struct Registro {
    std::optional<std::string> refusal;  // shown after "ERROR: "
    bool sinCupo = false;                // refused for the credit limit: the amounts can be corrected
    payments::Split split;
  };

  // The payment columns of a header row (documents and vouchers name them alike).
  static Encabezado encabezadoDe(const db::Row& head);
  // A registration's outcome as the window shows it.
  template <class Resultado>
  static Registro registroDe(const Resultado& r) {
    if (!r.outcome) return {.refusal = r.outcome.message, .sinCupo = r.sinCupo, .split = r.split};
    return {.split = r.split};
  }

  PaymentSplitForm(ui::Session& session, payments::Kind kind);
  // Shows the window over the header `ref` as read now; alCerrar runs once it closed.
  void mostrarSobre(const payments::CrossRef& ref, const Encabezado& head, ui::Handler alCerrar);

  // The header as stored now; nullopt when it is gone.
  virtual std::optional<Encabezado> leer() = 0;
  virtual Registro registrar(const payments::Amounts& typed, const std::string& observaciones) = 0;
  // A change the recompute found while typing; vouchers store it at once.
  virtual void guardarCambio(double cambio);
  virtual InstrumentListForm& listaCheques() = 0;
  virtual InstrumentListForm& listaConsignaciones() = 0;

 private:
  void layout();
  void mostrar(const payments::Amounts& amounts, double cambio);
  void montoEnter(ui::Edit& box);
  void montoExit(ui::Edit& box);
  bool dentroDelCupo(ui::Edit& box, const payments::Amounts& typed);
  void botonRegistrarClick();
  void cerrar();
  void relacionar(const payments::Instrument& instrument, ui::Edit& box);
  // The boxes' amounts; nullopt, with the message shown and the box focused, when one is not
  // an amount.
  std::optional<payments::Amounts> tecleado();

  const payments::Kind kind_;
  payments::CrossRef ref_;
  ui::Handler alCerrar_;
  double total_ = 0;
  std::string tercero_, fecha_;
  common::FieldLabels etiquetas_{230};
};
