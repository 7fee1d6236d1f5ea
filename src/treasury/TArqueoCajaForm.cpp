/*
 * Builds the cash count window. The constructor lays out the filter rows and wires the buttons.
 * Showing the window enables a one-shot timer whose handler fills the company, branch, user and
 * inclusion lists and sets both dates to today. Generating checks the VerArqueoCaja permission and
 * the dates, then builds a treasury::arqueo::Filtro from the lists; the session's own company or
 * branch takes the place of the list when the user is bound to one. It computes the rows into the
 * session's arqueo_data work table and prints them with the list and date texts as template
 * variables.
 */
#include "treasury/TArqueoCajaForm.h"

#include <optional>
#include <string>
#include <vector>

#include "common/choice_items.h"
#include "common/date_text.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "common/user_binding.h"
#include "common/work_tables.h"
#include "inventory/kardex_filters.h"
#include "printing/TFormatoImpresionForm.h"
#include "printing/print_procedure.h"
#include "printing/print_variables.h"
#include "treasury/cash_count.h"

namespace {

constexpr const char* kSoloFacturas = "Sólo facturas";
constexpr const char* kSoloRemisiones = "Sólo remisiones";

// The list's choice; nothing when its first item ("Todas", "Todos") is chosen.
std::optional<std::string> eleccion(const ui::Combo& combo) {
  if (combo.itemIndex() <= 0) return std::nullopt;
  return combo.text();
}

treasury::arqueo::Incluir incluir(const ui::Combo& combo) {
  if (combo.text() == kSoloFacturas) return treasury::arqueo::Incluir::SoloFacturas;
  if (combo.text() == kSoloRemisiones) return treasury::arqueo::Incluir::SoloRemisiones;
  return treasury::arqueo::Incluir::Todos;
}

// Replaces the items and selects the first, so every list starts on its "all" entry or on the
// single bound value.
void llenar(ui::Combo& combo, std::vector<std::string> items) {
  combo.setItems(std::move(items));
  combo.setItemIndex(0);
}

}  // namespace

// The lists are not filled here. onShow enables tCargar, and its handler fills them once the
// window is shown.
TArqueoCajaForm::TArqueoCajaForm(ui::Session& session) : ui::Form(session) {
  setCaption("Arqueo de caja");
  setModal(true);
  layout();
  botonOpciones.setHint("Configurar formato de impresión");
  botonSalir.setHint("Salir de este módulo (Esc)");
  botonGenerar.setBusyText("Generando informe...");
  tCargar.onTimer([this] { tCargarTimer(); });
  botonGenerar.onClick([this] { botonGenerarClick(); });
  botonOpciones.onClick([this] { this->session().form<TFormatoImpresionForm>().show(); });
  botonSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onShow([this] { tCargar.setEnabled(true); });
}

void TArqueoCajaForm::layout() {
  setBounds(-1, -1, 470, 330);
  grupoFiltros.setBounds(8, 8, 454, 270);
  const std::pair<ui::Label*, ui::Widget*> filas[] = {{&labelDesde, &dateDesde},     {&labelHasta, &dateHasta},
                                                      {&labelEmpresa, &comboEmpresa}, {&labelSucursal, &comboSucursal},
                                                      {&labelUsuario, &comboUsuario}, {&labelIncluir, &comboIncluir}};
  // Rows start at 28 and step 34, so after six rows the generate button sits at 28 + 6 * 34 + 4 =
  // 236.
  int top = 28;
  for (auto [label, control] : filas) {
    label->setBounds(12, top + 4, 90, 24);
    control->setBounds(104, top, 336, 28);
    top += 34;
  }
  botonGenerar.setBounds(104, top + 4, 180, 30);
  botonOpciones.setBounds(8, 288, 220, 32);
  botonSalir.setBounds(242, 288, 220, 32);
}

void TArqueoCajaForm::tCargarTimer() {
  // Disabling itself first makes the load run once per show.
  tCargar.setEnabled(false);
  auto& ctx = common::context(session());
  db::Lease c = ctx.company();
  // A user bound to a company sees only that company; otherwise the list holds every distinct
  // company name after "Todas".
  const bool empresaFija = common::isBoundToCompany(ctx);
  if (empresaFija)
    llenar(comboEmpresa, {ctx.empresa()});
  else
    llenar(comboEmpresa,
           common::columnItems(c->query("SELECT RazonSocial FROM empresas GROUP BY RazonSocial"), {"Todas"}));
  if (common::isBoundToBranch(ctx)) {
    llenar(comboSucursal, {ctx.sucursal()});
  } else {
    std::string sql = "SELECT Nombre FROM sucursales";
    // Branches are narrowed to the bound company only when the user is bound to one; a
    // branch-bound user gets just that branch in the branch above.
    if (empresaFija) sql += " WHERE Empresa = :Empresa";
    llenar(comboSucursal,
           common::columnItems(c->query(sql + " GROUP BY Nombre").bind("Empresa", ctx.empresa()), {"Todas"}));
  }
  // The user list is not narrowed by company or branch.
  llenar(comboUsuario, common::columnItems(c->query("SELECT Nombre FROM usuarios GROUP BY Nombre"), {"Todos"}));
  llenar(comboIncluir, {"Todos", kSoloFacturas, kSoloRemisiones});
  // Both dates default to today, which gives a one-day count.
  dateDesde.setDate(common::today());
  dateHasta.setDate(common::today());
}

void TArqueoCajaForm::botonGenerarClick() {
  // Nothing is computed without VerArqueoCaja.
  if (!common::permitted(*this, perm::VerArqueoCaja)) return;
  auto desde = dateDesde.date();
  auto hasta = dateHasta.date();
  // date() yields nothing for text that does not parse, and both dates must parse before the
  // filter is built.
  if (!desde || !hasta) return ui::error(*this, "Las fechas deben tener la forma dd/mm/aaaa.");
  auto& ctx = common::context(session());
  // Dates go in as ISO strings. For bound users the session's company or branch overrides the
  // list, so their count stays on that company or branch.
  treasury::arqueo::Filtro filtro{.desde = inventory::kardex::isoDate(*desde),
                                  .hasta = inventory::kardex::isoDate(*hasta),
                                  .empresa = common::isBoundToCompany(ctx) ? ctx.empresa() : eleccion(comboEmpresa),
                                  .sucursal = common::isBoundToBranch(ctx) ? ctx.sucursal() : eleccion(comboSucursal),
                                  .usuario = eleccion(comboUsuario),
                                  .incluir = incluir(comboIncluir)};
  report::Dataset filas;
  {
    // The company connection is leased only for the calculation and is released at the end of this
    // block, before printing.
    db::Lease c = ctx.company();
    filas = treasury::arqueo::calcular(*c, common::workTable(ctx, "arqueo_data"), filtro);
  }
  // An empty result prints nothing.
  if (filas.rows.empty()) return ui::error(*this, "No se encontró datos con esos filtros");
  printing::Variables variables = {{"vEmpresa", comboEmpresa.text()}, {"vSucursal", comboSucursal.text()},
                                   {"vUsuario", comboUsuario.text()},  {"vDesde", dateDesde.text()},
                                   {"vHasta", dateHasta.text()}};
  // No detail lines to count: "Automatico" always prints on half a sheet.
  if (auto papel = printing::papel(ctx.vFormato, 0)) variables.emplace_back("Papel", *papel);
  // All computed rows go to the template as one row set under treasury::arqueo::kRowSet.
  printing::imprimirListado(*this, {.plantilla = "Arqueo de caja",
                                    .titulo = "Arqueo de caja",
                                    .variables = std::move(variables),
                                    .rowSets = {{treasury::arqueo::kRowSet, std::move(filas)}}});
}

namespace treasury {
// Menu entry: shows the form that the session provides.
void abrirArqueoCaja(ui::Session& session) { session.form<TArqueoCajaForm>().show(); }
}  // namespace treasury
