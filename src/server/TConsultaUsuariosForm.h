// server/TConsultaUsuariosForm.h — the user picker other screens open; hands the chosen
// user's identification number back to its opener.
#pragma once
#include <functional>
#include <string>

#include "ui/ui.h"

class TConsultaUsuariosForm : public ui::Form {
 public:
  using Eleccion = std::function<void(const std::string& numeroIdentificacion)>;
  explicit TConsultaUsuariosForm(ui::Session& session);
  void abrir(Eleccion alElegir);

  ui::Edit eBuscar{*this, "eBuscar"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar..."};
  ui::Grid gUsuarios{*this, "gUsuarios"};
  ui::Button bSalir{*this, "bSalir", "Seleccionar y salir (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void mostrar(const std::string& sql, const std::string& patron);
  void salir();

  Eleccion alElegir_;
};
