// documents/instrument_list_form.h — the list of the cheques or deposits of one header, with
// new, edit and delete, shared by the cheque and deposit lists of documents (and of cash
// vouchers): each derived screen names its instrument, columns and entry window.
//
//   session().form<TFormaPagoDocumentosChequeForm>().abrir(apertura);
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "documents/instrument_entry_form.h"
#include "documents/payment_instruments.h"
#include "ui/ui.h"

class InstrumentListForm : public ui::Form {
 public:
  void abrir(const payments::Apertura& apertura);

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button botonNuevo{*this, "botonNuevo", "Crear nuevo registro"};
  ui::Button botonEditar{*this, "botonEditar", "Editar registro seleccionado"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar registro seleccionado"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo"};
  ui::Grid gListado{*this, "gListado"};
  ui::Timer timerActiva{*this, "timerActiva", std::chrono::milliseconds(1000), ui::Timer::Disabled};

 protected:
  // The caption, header and columns follow the instrument.
  InstrumentListForm(ui::Session& session, const payments::Instrument& instrument);
  // The entry window of the same instrument.
  virtual InstrumentEntryForm& entrada() = 0;

 private:
  void cargar();
  void botonNuevoClick();
  void botonEditarClick();
  void botonEliminarClick();
  void eliminar(std::int64_t id);

  const payments::Instrument& instrument_;
  payments::Apertura apertura_;
};
