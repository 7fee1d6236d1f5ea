#include "inventory/TCostoInventarioForm.h"

#include "common/pending_option.h"
#include "inventory/cost_report.h"
#include "inventory/kardex_filters.h"

namespace {
constexpr const char* kEnPantalla = "Informe en pantalla";
constexpr const char* kExcel = "Microsoft Excel";
}  // namespace

TCostoInventarioForm::TCostoInventarioForm(ui::Session& session)
    : inventory::HistoryReportScreen(session, {.caption = "Informe costo de inventario",
                                               .consultar = "Consultar costo",
                                               .consulta = "CostoInventario",
                                               .labelModo = "labelPresentacion",
                                               .textoModo = "Presentación:",
                                               .comboModo = "comboPresentacion",
                                               .modos = {kEnPantalla, kExcel},
                                               .desde = "01/01/2000"}) {
  labelModo.setBounds(476, 48, 96, 24);
  comboModo.setBounds(574, 44, 200, 28);
}

bool TCostoInventarioForm::consultable() {
  if (comboModo.text() != kExcel) return true;
  common::pendingOption(*this);
  return false;
}

void TCostoInventarioForm::agregarVariables(printing::Variables& variables, std::chrono::year_month_day desde,
                                            std::chrono::year_month_day hasta) const {
  variables.emplace_back("FechaInicial", inventory::kardex::shownDate(desde));
  variables.emplace_back("FechaFinal", inventory::kardex::shownDate(hasta));
}

void TCostoInventarioForm::imprimir(inventory::kardex::Build& build, db::Connection& c,
                                    const printing::Variables& variables) {
  if (build.count(c) == 0) return ui::error(*this, "No se encontró datos con esos filtros");
  printing::imprimirListado(*this, {.plantilla = "Informe de costo de inventario",
                                    .titulo = "Informe de costo de inventario",
                                    .variables = variables,
                                    .rowSets = {{"costo", inventory::costRows(c, build.tables())}}});
}
