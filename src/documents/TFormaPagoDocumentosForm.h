// documents/TFormaPagoDocumentosForm.h — "Forma de Pago": splits the total of a sales delivery
// note or invoice over cash, credit, cheque, card, deposit and voucher, shows the change and
// relates the cheques and deposits. "Registrar pago", "Salir" and Esc all register the split
// (document_payment.h); the window closes once the total is covered.
//
//   session().form<TFormaPagoDocumentosForm>().abrir(key, modo, [this] { abrirEncabezado(); });
//
// The typed amounts stay in the window until they are registered, so that the document's
// stored columns always hold what was taken from the customer's credit.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "common/field_labels.h"
#include "documents/document_types.h"
#include "documents/lifecycle.h"
#include "documents/payment_instruments.h"
#include "documents/payment_split.h"
#include "ui/ui.h"

class TFormaPagoDocumentosForm : public ui::Form {
 public:
  explicit TFormaPagoDocumentosForm(ui::Session& session);
  // modo names the editor's audit row of each registration; alCerrar runs once the window
  // closed (the editor reads its header again).
  void abrir(const documents::DocumentKey& key, documents::Modo modo, ui::Handler alCerrar);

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
  payments::Apertura aperturaInstrumentos(double monto) const;

  documents::DocumentKey key_;
  documents::Modo modo_ = documents::Modo::Editando;
  ui::Handler alCerrar_;
  double total_ = 0;
  std::string tercero_, fecha_;
  common::FieldLabels etiquetas_{230};
};
