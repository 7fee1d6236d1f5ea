// inventory/TKardexForm.h — "Kárdex de productos": the movements of products between two
// dates with their opening balance, printed through the "Kardex" template.
#pragma once
#include "inventory/history_report_screen.h"

class TKardexForm : public inventory::HistoryReportScreen {
 public:
  explicit TKardexForm(ui::Session& session);

 private:
  void comboSaldosChange();
  inventory::kardex::Saldos saldos() const override;
  void agregarVariables(printing::Variables& variables, std::chrono::year_month_day desde,
                        std::chrono::year_month_day hasta) const override;
  void imprimir(inventory::kardex::Build& build, db::Connection& c, const printing::Variables& variables) override;
};
