// inventory/history_report_screen.h — the screen the kardex and the inventory cost report
// share: product, group, warehouse and period filters, one mode box, the query built step by
// step with its progress line and its cancel button. Each report names its mode, fills the
// variables of its own and prints the built tables its way.
//
//   class TKardexForm : public inventory::HistoryReportScreen { ... imprimir(...) override; };
//
// However the screen is left, a run in progress stops and its work tables go.
#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/kardex_progress.h"
#include "printing/print_procedure.h"
#include "ui/ui.h"

namespace inventory {

// What tells one report screen from the other.
struct HistoryReportLook {
  std::string caption;
  std::string consultar;                 // the query button's caption
  std::string consulta;                  // who opens the product search, as it records it
  std::string labelModo, textoModo;      // the mode box's label: name and text
  std::string comboModo;                 // the mode box's name
  std::vector<std::string> modos;        // the first is chosen
  std::string desde;                     // "dd/mm/aaaa" first shown; empty: today
};

class HistoryReportScreen : public ui::Form {
 public:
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
  ui::Label labelModo;
  ui::Combo comboModo;
  ui::Button bConsultar;
  ui::Button bCancelar{*this, "bCancelar", "Cancelar consulta"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo (Esc)"};
  ui::Label labelProgreso{*this, "labelProgreso"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250)};
  ui::Timer tPaso{*this, "tPaso", std::chrono::milliseconds(10), ui::Timer::Disabled};

 protected:
  HistoryReportScreen(ui::Session& session, HistoryReportLook look);

  // False where the chosen mode cannot be queried (the screen has said why).
  virtual bool consultable() { return true; }
  virtual kardex::Saldos saldos() const { return kardex::Saldos::PorProducto; }
  // Adds the report's own variables to Grupo, Bodega and Plu.
  virtual void agregarVariables(printing::Variables&, std::chrono::year_month_day /*desde*/,
                                std::chrono::year_month_day /*hasta*/) const {}
  // Runs once the tables are built, before they are dropped.
  virtual void imprimir(kardex::Build& build, db::Connection& c, const printing::Variables& variables) = 0;

 private:
  void tCargarTimer();
  void bProductoClick();
  void bConsultarClick();
  void layout();
  void enableWhileRunning(bool running);

  HistoryReportLook look_;
  kardex::KardexProgress progreso_{*this, tPaso, labelProgreso};
};

}  // namespace inventory
