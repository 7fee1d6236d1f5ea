// documents/TProductosAgotadosForm.h — "Productos agotados": the products that ran out, or (mode
// "Proximos") that fell below their minimum stock, in every warehouse or in one, printed.
//
//   documents::abrirProductosAgotados(session, documents::Agotamiento::Proximos);   // the menu's entries
#pragma once
#include <chrono>

#include "documents/out_of_stock_report.h"
#include "ui/ui.h"

class TProductosAgotadosForm : public ui::Form {
 public:
  explicit TProductosAgotadosForm(ui::Session& session);
  // Shows the screen in that mode, with the mode's title.
  void abrir(documents::Agotamiento modo);

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Label labelGrupo{*this, "labelGrupo", "Grupo:"};
  ui::Combo comboGrupo{*this, "comboGrupo"};
  ui::Label labelBodega{*this, "labelBodega", "Bodega:"};
  ui::Combo comboBodega{*this, "comboBodega"};
  ui::Button botonGenerar{*this, "botonGenerar", "Generar informe"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tCargarTimer();
  void botonGenerarClick();
  void layout();

  documents::Agotamiento modo_ = documents::Agotamiento::Agotados;
};

namespace documents {
// modo: the menu entry's, "Agotados" or "Proximos".
void abrirProductosAgotados(ui::Session& session, Agotamiento modo);
}  // namespace documents
