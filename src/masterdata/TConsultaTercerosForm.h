// masterdata/TConsultaTercerosForm.h — the quick third-party lookup other screens open; hands
// the chosen identification number back to its opener.
//
//   session().form<TConsultaTercerosForm>().abrir("Documentos", [this](const std::string& numero) {
//     editTercero.setText(numero);
//     editTercero.focus();
//   });
#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "ui/ui.h"

class TConsultaTercerosForm : public ui::Form {
 public:
  using Eleccion = std::function<void(const std::string& numeroIdentificacion)>;
  explicit TConsultaTercerosForm(ui::Session& session);
  // opener names the screen that receives the pick ("Documentos", "Cartera", ...).
  void abrir(std::string opener, Eleccion alElegir);
  const std::string& opener() const { return opener_; }

  ui::Edit editBuscar{*this, "editBuscar"};
  ui::Button botonBuscar{*this, "botonBuscar", "Buscar..."};
  ui::Grid gTerceros{*this, "gTerceros"};
  ui::Button imagenSalir{*this, "imagenSalir", "Seleccionar y salir"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tActivaTimer();
  void botonBuscarClick();
  void elegir();

  std::string opener_;
  Eleccion alElegir_;
};
