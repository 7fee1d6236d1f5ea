// inventory/TInformeExistenciasForm.h — "Informe de existencias": the quantity on hand of the
// products, in every warehouse or in one, printed with their cost and prices.
//
//   inventory::abrirInformeExistencias(session);   // the inventory menu's entry
#pragma once
#include <chrono>

#include "ui/ui.h"

class TInformeExistenciasForm : public ui::Form {
 public:
  explicit TInformeExistenciasForm(ui::Session& session);

  ui::Label labelCodigo{*this, "labelCodigo", "Código Plu:"};
  ui::Edit editCodigo{*this, "editCodigo"};
  ui::Button botonProducto{*this, "botonProducto", "Consultar producto (F2)"};
  ui::Label labelGrupo{*this, "labelGrupo", "Grupo:"};
  ui::Combo comboGrupo{*this, "comboGrupo"};
  ui::Label labelBodega{*this, "labelBodega", "Bodega:"};
  ui::Combo comboBodega{*this, "comboBodega"};
  ui::Label labelStock{*this, "labelStock", "Stock:"};
  ui::Combo comboStock{*this, "comboStock"};
  ui::Button botonGenerar{*this, "botonGenerar", "Generar informe"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tCargarTimer();
  void botonProductoClick();
  void botonGenerarClick();
  void salir();
  void layout();
};

namespace inventory {
// Opens the stock report.
void abrirInformeExistencias(ui::Session& session);
}  // namespace inventory
