/*
 * Kardex report screen built on HistoryReportScreen. The saldos combo picks per-product or
 * per-transaction balances, and saldos() reports that choice to the base screen. imprimir counts
 * the built rows and refuses when there are none or more than the site's print budget allows.
 * Otherwise it prints the rows with the "Kardex" template.
 */
#include "inventory/TKardexForm.h"

#include "common/session_context.h"

namespace {
constexpr const char* kPorProducto = "Por producto";
constexpr const char* kPorTransaccion = "Por transacción y producto";
}  // namespace

TKardexForm::TKardexForm(ui::Session& session)
    : inventory::HistoryReportScreen(session, {.caption = "Kárdex de productos",
                                               .consultar = "Consultar Kárdex",
                                               .consulta = "Kardex",
                                               .labelModo = "labelSaldos",
                                               .textoModo = "Saldos:",
                                               .comboModo = "comboSaldos",
                                               .modos = {kPorProducto, kPorTransaccion}}) {
  labelModo.setBounds(516, 48, 56, 24);
  comboModo.setBounds(574, 44, 220, 28);
  comboModo.onChange([this] { comboSaldosChange(); });
}

void TKardexForm::comboSaldosChange() {
  // This is only a warning; the chosen mode stays selected.
  if (comboModo.text() == kPorTransaccion)
    ui::info(*this, "Al seleccionar saldos por cada transacción, la consulta del kárdex será mucho más demorada");
}

inventory::kardex::Saldos TKardexForm::saldos() const {
  // Any text other than kPorTransaccion gives per-product balances.
  return comboModo.text() == kPorTransaccion ? inventory::kardex::Saldos::PorTransaccion
                                             : inventory::kardex::Saldos::PorProducto;
}

void TKardexForm::agregarVariables(printing::Variables& variables, std::chrono::year_month_day,
                                   std::chrono::year_month_day) const {
  // The dates are not used here; only the balance mode goes to the template.
  variables.emplace_back("Saldos", comboModo.text());
}

void TKardexForm::imprimir(inventory::kardex::Build& build, db::Connection& c,
                           const printing::Variables& variables) {
  const std::size_t filas = build.count(c);
  if (filas == 0) return ui::error(*this, "No se encontró datos con esos filtros");
  // Refused before the rows are read: the print would refuse them after.
  const std::size_t maximo = common::context(session()).site->print.budget.rowsPerDataset;
  // For example, with a budget of 5000 rows and 7200 movements, the message names both numbers and
  // nothing is read or printed.
  if (filas > maximo)
    return ui::error(*this, "El kárdex tiene " + std::to_string(filas) + " movimientos y se imprimen hasta " +
                                std::to_string(maximo) + ". Elija un producto, un grupo, una bodega o un periodo "
                                "más corto.");
  printing::imprimirListado(*this, {.plantilla = "Kardex",
                                    .titulo = "Kárdex de inventario",
                                    .variables = variables,
                                    .rowSets = {{"stock", build.rows(c)}}});
}
