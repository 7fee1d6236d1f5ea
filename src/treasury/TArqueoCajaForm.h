// treasury/TArqueoCajaForm.h — "Arqueo de caja": what the point of sale took in and paid out in
// a period, for one company, branch and user or for all, printed through "Arqueo de caja.fr3".
//
//   treasury::abrirArqueoCaja(session);   // the menu's entry
//
// A user bound to a company or a branch is offered only that one, and counts only it.
#pragma once
#include <chrono>

#include "ui/ui.h"

class TArqueoCajaForm : public ui::Form {
 public:
  explicit TArqueoCajaForm(ui::Session& session);

  ui::GroupBox grupoFiltros{*this, "grupoFiltros", "Seleccione los filtros del arqueo"};
  ui::Label labelDesde{grupoFiltros, "labelDesde", "Desde:"};
  ui::DateBox dateDesde{grupoFiltros, "dateDesde"};
  ui::Label labelHasta{grupoFiltros, "labelHasta", "Hasta:"};
  ui::DateBox dateHasta{grupoFiltros, "dateHasta"};
  ui::Label labelEmpresa{grupoFiltros, "labelEmpresa", "Empresa:"};
  ui::Combo comboEmpresa{grupoFiltros, "comboEmpresa"};
  ui::Label labelSucursal{grupoFiltros, "labelSucursal", "Sucursal:"};
  ui::Combo comboSucursal{grupoFiltros, "comboSucursal"};
  ui::Label labelUsuario{grupoFiltros, "labelUsuario", "Usuario:"};
  ui::Combo comboUsuario{grupoFiltros, "comboUsuario"};
  ui::Label labelIncluir{grupoFiltros, "labelIncluir", "Incluír:"};
  ui::Combo comboIncluir{grupoFiltros, "comboIncluir"};
  ui::Button botonGenerar{grupoFiltros, "botonGenerar", "Generar informe"};
  ui::Button botonOpciones{*this, "botonOpciones", "Configurar formato de impresión"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tCargarTimer();
  void botonGenerarClick();
  void layout();
};

namespace treasury {
void abrirArqueoCaja(ui::Session& session);
}  // namespace treasury
