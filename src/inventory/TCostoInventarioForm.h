// inventory/TCostoInventarioForm.h — "Informe costo de inventario": per product, the quantity
// on hand at a date and the cost value of the movements that brought it there.
#pragma once
#include <chrono>

#include "inventory/kardex_progress.h"
#include "printing/print_procedure.h"
#include "ui/ui.h"

class TCostoInventarioForm : public ui::Form {
 public:
  explicit TCostoInventarioForm(ui::Session& session);

  ui::Label labelCodigo{*this, "labelCodigo", "Código:"};
  ui::Edit editCodigo{*this, "editCodigo", std::string("Todos")};
  ui::Button bProducto{*this, "bProducto", "..."};
  ui::Label labelGrupo{*this, "labelGrupo", "Grupo:"};
  ui::Combo comboGrupo{*this, "comboGrupo"};
  ui::Label labelBodega{*this, "labelBodega", "Bodega:"};
  ui::Combo comboBodega{*this, "comboBodega"};
  ui::Label labelDesde{*this, "labelDesde", "Desde:"};
  ui::DateBox dateDesde{*this, "dateDesde"};
  ui::Label labelHasta{*this, "labelHasta", "Hasta:"};
  ui::DateBox dateHasta{*this, "dateHasta"};
  ui::Label labelPresentacion{*this, "labelPresentacion", "Presentación:"};
  ui::Combo comboPresentacion{*this, "comboPresentacion"};
  ui::Button bConsultar{*this, "bConsultar", "Consultar costo"};
  ui::Button bCancelar{*this, "bCancelar", "Cancelar consulta"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo (Esc)"};
  ui::Label labelProgreso{*this, "labelProgreso"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250)};
  ui::Timer tPaso{*this, "tPaso", std::chrono::milliseconds(10), ui::Timer::Disabled};

 private:
  void tCargarTimer();
  void bProductoClick();
  void bConsultarClick();
  void imprimir(inventory::kardex::Build& build, db::Connection& c, const printing::Variables& variables);
  void layout();
  void enableWhileRunning(bool running);

  inventory::kardex::KardexProgress progreso_{*this, tPaso, labelProgreso};
};
