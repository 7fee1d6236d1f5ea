// documents/TObservacionesDetalleForm.h — "Anotaciónes a detalle de producto/servicio ": the
// note the document editor writes into the next line it stores.
//
//   session().form<TObservacionesDetalleForm>().abrir([this](const std::string& nota) {
//     notaPendiente_ = nota;
//   });
#pragma once
#include <functional>
#include <string>

#include "ui/ui.h"

class TObservacionesDetalleForm : public ui::Form {
 public:
  using AlGuardar = std::function<void(const std::string& nota)>;
  explicit TObservacionesDetalleForm(ui::Session& session);
  // Shows the dialog empty; the callback receives the note and the dialog closes.
  void abrir(AlGuardar alGuardar);

  ui::Memo memoObservaciones{*this, "memoObservaciones"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar observacion"};

 private:
  void botonGuardarClick();

  AlGuardar alGuardar_;
};
