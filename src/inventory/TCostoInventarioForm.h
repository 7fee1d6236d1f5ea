// inventory/TCostoInventarioForm.h — "Informe costo de inventario": per product, the quantity
// on hand at a date and the cost value of the movements that brought it there.
#pragma once
#include "inventory/history_report_screen.h"

class TCostoInventarioForm : public inventory::HistoryReportScreen {
 public:
  explicit TCostoInventarioForm(ui::Session& session);

 private:
  void agregarVariables(printing::Variables& variables, std::chrono::year_month_day desde,
                        std::chrono::year_month_day hasta) const override;
  void imprimir(inventory::kardex::Build& build, db::Connection& c, const printing::Variables& variables) override;
};
