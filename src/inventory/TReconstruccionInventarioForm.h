// inventory/TReconstruccionInventarioForm.h — "Reconstrucción de inventario": recomputes the
// quantities on hand of the chosen products from the document history.
#pragma once
#include <chrono>

#include "ui/ui.h"

class TReconstruccionInventarioForm : public ui::Form {
 public:
  explicit TReconstruccionInventarioForm(ui::Session& session);

  ui::Label label1{*this, "label1", "Este proceso reconstruirá el inventario seleccionado según las"};
  ui::Label label2{*this, "label2", "transacciones de inventario generadas desde la fecha de inicio"};
  ui::Label label3{*this, "label3", "del sistema o fecha de corte de inventario, arrojando un resultado"};
  ui::Label label4{*this, "label4", "de stock general y por bodega acorde con las mismas."};
  ui::Label labelCodigo{*this, "labelCodigo", "Código:"};
  ui::Edit editCodigo{*this, "editCodigo", std::string("Todos")};
  ui::Button bProducto{*this, "bProducto", "..."};
  ui::Label labelGrupo{*this, "labelGrupo", "Grupo:"};
  ui::Combo comboGrupo{*this, "comboGrupo"};
  ui::Button bReconstruir{*this, "bReconstruir", "Reconstruír inventario"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo (Esc)"};
  // This label holds the waiting text while a rebuild runs, and is blank otherwise.
  ui::Label labelProgreso{*this, "labelProgreso"};
  // The timer is enabled from construction, but only its handler wiring and the show handler give
  // it effect; its tick switches it off after filling the groups.
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250)};
  // Runs the rebuild after the browser has shown the waiting text.
  ui::Timer tReconstruir{*this, "tReconstruir", std::chrono::milliseconds(10), ui::Timer::Disabled};

 private:
  void tCargarTimer();
  void bProductoClick();
  void bReconstruirClick();
  // This handler runs the actual rebuild on the timer tick that follows bReconstruirClick.
  void tReconstruirTimer();
  void layout();
};
