/*
 * Screen that filters the user audit trail by date range, affected record, module and user, shows
 * the matches in a grid and prints them as a listing. Once the form is shown, the timer fires once
 * to set both dates to today and fill the two combos from the database. The generate button builds
 * an AuditFilter from the controls, runs auditReport, and passes the auditPatterns results and the
 * dates to the printed report as variables. In every filter, kTodos stands for no filtering.
 */
#include "server/TAuditoriaForm.h"

#include "common/choice_items.h"
#include "common/date_text.h"
#include "common/grid_table.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "printing/print_procedure.h"
#include "server/audit_report.h"

namespace {
// chrono's month and day convert only to unsigned, hence the double cast.
db::Date toDate(std::chrono::year_month_day d) {
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}
}  // namespace

TAuditoriaForm::TAuditoriaForm(ui::Session& session) : ui::Form(session) {
  setCaption("Auditoria de usuarios");
  layout();
  gInforme.setColumns({{.field = "Registro", .title = "Registro de acceso No.", .width = 90, .align = ui::Align::Right},
                       {.field = "Login", .title = "Ingresó al sistema", .width = 150},
                       {.field = "Logout", .title = "Salió del sistema", .width = 150},
                       {.field = "Duracion", .title = "Duración", .width = 80},
                       {.field = "Nombre", .title = "Usuario", .width = 180},
                       {.field = "Fecha", .title = "Fecha", .width = 90, .format = "dd/MM/yyyy"},
                       {.field = "Hora", .title = "Hora", .width = 80},
                       {.field = "ModuloAfectado", .title = "Módulo", .width = 150},
                       {.field = "Accion", .title = "Acción", .width = 260},
                       {.field = "RegistroAfectado", .title = "Registro afectado", .width = 220}});
  tCargar.onTimer([this] { tCargarTimer(); });
  // Clears the kTodos text when the field is entered, so the user types into an empty box.
  editRegistroAfectado.onEnter([this] {
    if (editRegistroAfectado.text() == server::kTodos) editRegistroAfectado.clear();
  });
  // Restores kTodos when the field is left empty, so the field never shows blank.
  editRegistroAfectado.onExit([this] {
    if (editRegistroAfectado.text().empty()) editRegistroAfectado.setText(std::string(server::kTodos));
  });
  bGenerar.onClick([this] { bGenerarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  // Loading starts only after the form is on screen, through the timer.
  onShow([this] {
    common::fillBelowTopBar(*this);
    tCargar.setEnabled(true);
  });
}

void TAuditoriaForm::layout() {
  dateDesde.setBounds(8, 8, 130, 28);
  dateHasta.setBounds(146, 8, 130, 28);
  editRegistroAfectado.setBounds(284, 8, 220, 28);
  comboModuloAfectado.setBounds(512, 8, 220, 28);
  comboUsuario.setBounds(740, 8, 220, 28);
  bGenerar.setBounds(968, 8, 160, 28);
  bSalir.setBounds(1136, 8, 200, 28);
  gInforme.setBounds(8, 44, 1340, 560);
}

void TAuditoriaForm::tCargarTimer() {
  // Disabled first so the load runs once per enabling.
  tCargar.setEnabled(false);
  dateDesde.setDate(common::today());
  dateHasta.setDate(common::today());
  editRegistroAfectado.setText(std::string(server::kTodos));
  db::Lease c = common::context(session()).company();
  std::string todos(server::kTodos);
  // Index 0, selected below, and no selection both read as kTodos in bGenerarClick.
  comboModuloAfectado.setItems(
      common::columnItems(c->query("SELECT ModuloAfectado FROM seguridad_auditoria GROUP BY ModuloAfectado"), {todos}));
  comboUsuario.setItems(common::columnItems(c->query("SELECT Nombre FROM usuarios GROUP BY Nombre"), {todos}));
  comboModuloAfectado.setItemIndex(0);
  comboUsuario.setItemIndex(0);
}

void TAuditoriaForm::bGenerarClick() {
  auto desde = dateDesde.date();
  auto hasta = dateHasta.date();
  // Stops with a message unless both boxes hold a parseable date.
  if (!desde || !hasta) return ui::error(*this, "Las fechas deben tener la forma dd/mm/aaaa.");
  server::AuditFilter filter{
      .registroAfectado = editRegistroAfectado.text().empty() ? std::string(server::kTodos) : editRegistroAfectado.text(),
      .modulo = comboModuloAfectado.itemIndex() <= 0 ? std::string(server::kTodos) : comboModuloAfectado.text(),
      .usuario = comboUsuario.itemIndex() <= 0 ? std::string(server::kTodos) : comboUsuario.text(),
      .desde = toDate(*desde),
      .hasta = toDate(*hasta)};
  db::Table rows = server::auditReport(*common::context(session()).company(), filter);
  // With no rows, the grid keeps its previous contents and nothing is printed.
  if (rows.rows.empty()) return ui::error(*this, "No se encontró datos con esos filtros");
  gInforme.setSource(common::gridTable(rows));
  server::AuditPatterns p = server::auditPatterns(filter);
  // The dates are rebuilt as Date-kind DateTime values, so the report prints them with the short
  // date format.
  auto fecha = [](const db::Date& d) { return report::Value(report::DateTime::fromDate(d.year, d.month, d.day)); };
  printing::imprimirListado(*this, {.plantilla = "Informe de auditoria de usuarios",
                                    .titulo = "Informe de auditoria de usuarios",
                                    .variables = {{"RegistroAfectado", p.registroAfectado},
                                                  {"ModuloAfectado", p.modulo},
                                                  {"Usuario", p.usuario},
                                                  {"Desde", fecha(filter.desde)},
                                                  {"Hasta", fecha(filter.hasta)}}});
}
