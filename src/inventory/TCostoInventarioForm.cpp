/*
 * Cost-of-inventory report screen built on HistoryReportScreen, overriding its two hooks.
 * agregarVariables adds the period's start and end dates as template variables. imprimir checks
 * that the built query has rows and then either shows an on-screen listing through a print
 * template or exports the same cost query to an .xls or .xlsx sheet. The presentation combo
 * decides which.
 */
#include "inventory/TCostoInventarioForm.h"

#include "inventory/cost_report.h"
#include "inventory/kardex_filters.h"
#include "printing/listing_export.h"

namespace {
// imprimir matches the combo text against these exact strings, so each one is both a list entry
// and a switch value.
constexpr const char* kEnPantalla = "Informe en pantalla";
constexpr const char* kExcel = "Microsoft Excel";
constexpr const char* kExcelXlsx = "Microsoft Excel (.xlsx)";

// The summary's columns under the printed report's titles.
std::vector<ui::Column> columnasCosto() {
  // Field names are the columns of the exported cost query; titles and number formats apply to the
  // sheet's columns.
  return {{.field = "Plu", .title = "Plu"},
          {.field = "Nombre", .title = "Producto"},
          {.field = "CostoActual", .title = "Costo unitario actual", .format = "$#,##0.00"},
          {.field = "PrecioActual", .title = "Precio unitario actual", .format = "$#,##0.00"},
          {.field = "Saldo", .title = "Stock actual", .format = "#,##0.00"},
          {.field = "TotalCostoInventario", .title = "Costo total", .format = "$#,##0.00"}};
}
}  // namespace

TCostoInventarioForm::TCostoInventarioForm(ui::Session& session)
    : inventory::HistoryReportScreen(session, {.caption = "Informe costo de inventario",
                                               .consultar = "Consultar costo",
                                               .consulta = "CostoInventario",
                                               .labelModo = "labelPresentacion",
                                               .textoModo = "Presentación:",
                                               .comboModo = "comboPresentacion",
                                               .modos = {kEnPantalla, kExcel, kExcelXlsx},
                                               .desde = "01/01/2000"}) {
  // Pixel bounds that place the presentation label and combo beside the base screen's controls.
  labelModo.setBounds(476, 48, 96, 24);
  comboModo.setBounds(574, 44, 200, 28);
}

void TCostoInventarioForm::agregarVariables(printing::Variables& variables, std::chrono::year_month_day desde,
                                            std::chrono::year_month_day hasta) const {
  // Both period ends go to the template as text formatted by shownDate.
  variables.emplace_back("FechaInicial", inventory::kardex::shownDate(desde));
  variables.emplace_back("FechaFinal", inventory::kardex::shownDate(hasta));
}

void TCostoInventarioForm::imprimir(inventory::kardex::Build& build, db::Connection& c,
                                    const printing::Variables& variables) {
  // An empty result stops before any listing or export.
  if (build.count(c) == 0) return ui::error(*this, "No se encontró datos con esos filtros");
  // Any other text falls through to the export. kExcel picks the Xls sheet format, and anything
  // else picks Xlsx.
  if (comboModo.text() == kEnPantalla)
    return void(printing::imprimirListado(*this, {.plantilla = "Informe de costo de inventario",
                                                  .titulo = "Informe de costo de inventario",
                                                  .variables = variables,
                                                  .rowSets = {{"costo", inventory::costRows(c, build.tables())}}}));
  // The export runs the cost statement over the built tables, ordered by kCostOrder.
  printing::exportar(*this, c,
                     {.sufijo = "-Informe de costo de inventario.xls",
                      .accion = "EXPORTA INFORME DE COSTO DE INVENTARIO A EXCEL",
                      .modulo = "INFORMES GERENCIALES",
                      .sql = inventory::costStatement(build.tables()),
                      .orden = inventory::kCostOrder,
                      .columnas = columnasCosto()},
                     comboModo.text() == kExcel ? printing::FormatoHoja::Xls : printing::FormatoHoja::Xlsx);
}
