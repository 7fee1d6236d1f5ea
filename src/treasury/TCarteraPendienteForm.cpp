/*
 * Shows open receivables and payables falling due between two dates, in two read-only grids on
 * tabs. abrir checks ConsultarCarteraPorPagar, audits manual entries, sets the dates to the
 * current week and calls calcular. calcular builds a due-date filter on the session's bound filter
 * and refills each grid through llenar. llenar writes a work table for each side and reads it
 * through a sorted QuerySource. Closing the window drops both work tables, and the date-range
 * selector reruns calcular with the chosen range.
 */
#include "treasury/TCarteraPendienteForm.h"

#include "common/audit.h"
#include "common/date_text.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/query_source.h"
#include "common/session_context.h"
#include "common/work_tables.h"
#include "inventory/kardex_filters.h"
#include "printing/TSelectorFechasForm.h"
#include "printing/date_ranges.h"
#include "treasury/receivables_report.h"

namespace {

// Currency format shared by every money column.
constexpr const char* kMoneda = "$#,##0.00";

// Both grids get the same columns. Id is hidden but kept; llenar also gives Id to the QuerySource
// and sorts on it after the due date.
std::vector<ui::Column> columnas() {
  auto money = [](std::string field, std::string title) {
    return ui::Column{.field = std::move(field), .title = std::move(title), .width = 110, .align = ui::Align::Right,
                      .format = kMoneda};
  };
  return {{.field = "Id", .title = "Id", .visible = false},
          {.field = "FechaDocumento", .title = "Fecha", .width = 90},
          {.field = "FechaVencimiento", .title = "Vencimiento", .width = 90},
          {.field = "NumeroDocumento", .title = "Documento No.", .width = 100},
          money("TotalDocumento", "Total"),
          money("ValorCredito", "Crédito"),
          money("ValorIngreso", "Abonos o pagos"),
          money("Devolucion", "Devoluciones"),
          money("Saldo", "Saldo actual"),
          {.field = "TipoCredito", .title = "Concepto", .width = 170},
          {.field = "Nombre", .title = "Cliente", .width = 200},
          {.field = "NombreVendedor", .title = "Vendedor", .width = 160}};
}

// Work table role for each side; llenar fills these two names and onClose drops them.
const char* role(treasury::Side side) { return side == treasury::Side::Receivables ? "pendiente_cxc" : "pendiente_cxp"; }

}  // namespace

TCarteraPendienteForm::TCarteraPendienteForm(ui::Session& session) : ui::Form(session) {
  setCaption("Cartera que vence esta semana");
  layout();
  for (ui::Grid* g : {&gCobrar, &gPagar}) {
    g->setColumns(columnas());
    g->setReadOnly(true);
  }
  botonRango.onClick([this] { botonRangoClick(); });
  botonSalir.onClick([this] { salir(); });
  onKey(ui::Key::Esc, [this] { salir(); });
  // Both tables are dropped on close whether or not they were filled; IF EXISTS means a side that
  // was never filled causes no error.
  onClose([this] {
    const auto& ctx = common::context(this->session());
    db::Lease c = ctx.company();
    for (auto side : {treasury::Side::Receivables, treasury::Side::Payables})
      c->query("DROP TABLE IF EXISTS " + common::workTable(ctx, role(side)).quoted()).execute();
  });
}

void TCarteraPendienteForm::layout() {
  setBounds(40, 60, 1100, 560);
  labelTitulo.setBounds(8, 8, 560, 28);
  labelDesde.setBounds(8, 48, 60, 24);
  dateDesde.setBounds(70, 44, 130, 28);
  labelHasta.setBounds(210, 48, 60, 24);
  dateHasta.setBounds(272, 44, 130, 28);
  botonRango.setBounds(410, 44, 230, 28);
  botonSalir.setBounds(648, 44, 230, 28);
  pcCartera.setBounds(8, 84, 1080, 460);
  gCobrar.setBounds(0, 0, 1076, 430);
  gPagar.setBounds(0, 0, 1076, 430);
}

void TCarteraPendienteForm::abrir(bool automatico) {
  const auto& ctx = common::context(session());
  // One permission, ConsultarCarteraPorPagar, gates both tabs. Automatic opening tests the
  // session's permissions with perm::allowed, and manual opening goes through common::permitted on
  // the form.
  if (automatico ? !perm::allowed(ctx.vPermisos, perm::ConsultarCarteraPorPagar)
                 : !common::permitted(*this, perm::ConsultarCarteraPorPagar))
    return;
  // Only manual opening writes the audit row.
  if (!automatico) common::audit(ctx, "INGRESA A CARTERA PENDIENTE", "CARTERA", "CARTERA PENDIENTE");
  // hoy_ lets a test fix today; when it is unset, common::today() decides the week.
  printing::DateRange semana = printing::thisWeek(hoy_ ? hoy_() : common::today());
  dateDesde.setDate(semana.desde);
  dateHasta.setDate(semana.hasta);
  calcular(automatico);
}

void TCarteraPendienteForm::botonRangoClick() {
  // The selector also receives hoy_, so its ranges use the same today. A chosen range recomputes
  // as a manual run, so the window stays open even when nothing is due.
  session().form<TSelectorFechasForm>().abrir("CarteraPendiente", [this](auto desde, auto hasta) {
    dateDesde.setDate(desde);
    dateHasta.setDate(hasta);
    calcular(false);
  }, hoy_);
}

void TCarteraPendienteForm::calcular(bool automatico) {
  auto desde = dateDesde.date();
  auto hasta = dateHasta.date();
  if (!desde || !hasta) return ui::error(*this, "Las fechas deben tener la forma dd/mm/aaaa.");
  treasury::OpenItemsFilter filter = treasury::boundFilter(common::context(session()));
  filter.venceDesde = inventory::kardex::isoDate(*desde);
  filter.venceHasta = inventory::kardex::isoDate(*hasta);
  // Both sides are always filled, even when the other is empty.
  std::size_t cobrar = llenar(gCobrar, treasury::Side::Receivables, filter);
  std::size_t pagar = llenar(gPagar, treasury::Side::Payables, filter);
  // An automatic run with nothing due on either side closes without ever showing; a manual run
  // shows the empty grids.
  if (cobrar == 0 && pagar == 0 && automatico) return salir();
  // The payables tab opens only when there are no receivables and some payables. For example, 3
  // and 0 give tsCobrar, 0 and 2 give tsPagar, and 0 and 0 give tsCobrar.
  pcCartera.setActive(cobrar == 0 && pagar > 0 ? tsPagar : tsCobrar);
  show();
}

std::size_t TCarteraPendienteForm::llenar(ui::Grid& grid, treasury::Side side,
                                          const treasury::OpenItemsFilter& filter) {
  const auto& ctx = common::context(session());
  // Fills this side's work table and returns its identifier, from which the grid's query reads.
  db::Identifier table = treasury::fillWorkTable(ctx, role(side), side, filter);
  // The source receives a function that leases the company connection, not a held lease; ctx is
  // captured by reference.
  auto source = std::make_shared<common::QuerySource>([&ctx] { return ctx.company(); },
                                                      treasury::reportSelect(table), "Id");
  // Orders by FechaVencimiento, with Id breaking ties.
  source->setOrder({{"FechaVencimiento", false}, {"Id", false}});
  grid.setSource(source);
  // calcular compares this row count with zero.
  return source->size();
}

void TCarteraPendienteForm::salir() { close(); }

namespace treasury {
void abrirCarteraPendiente(ui::Session& session, bool automatico) {
  session.form<TCarteraPendienteForm>().abrir(automatico);
}
}  // namespace treasury
