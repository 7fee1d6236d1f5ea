/*
 * Tests the audit report in two ways: directly, through server::auditReport and an AuditFilter,
 * and through the TAuditoriaForm screen of a logged-in session. The record helper inserts
 * seguridad_auditoria rows. The report helper turns each result row into "Registro Hora Accion
 * RegistroAfectado", so a whole result can be compared as a list. Audit rows are tied to
 * seguridad_registro rows through Registro, and the report reads Login from that table.
 */
#include <gmock/gmock.h>

#include "common/session_context.h"
#include "server/TAuditoriaForm.h"
#include "server/audit_report.h"
#include "server/shell_fixture.h"

using testing::ElementsAre;

class TAuditoriaFormTest : public ShellTest {
 protected:
  void record(std::int64_t registro, const char* fecha, const char* hora, const char* accion, const char* modulo,
              const char* afectado, const char* nombre = "Ana Gómez") {
    db().query("INSERT INTO seguridad_auditoria (Registro, Fecha, Hora, Nombre, Accion, ModuloAfectado, "
               "RegistroAfectado) VALUES (:R, :F, :H, :N, :A, :M, :X)")
        .bind("R", registro).bind("F", fecha).bind("H", hora).bind("N", nombre).bind("A", accion)
        .bind("M", modulo).bind("X", afectado).execute();
  }
  std::vector<std::string> report(server::AuditFilter f) {
    std::vector<std::string> out;
    for (const auto& row : server::auditReport(db(), f).rows)
      out.push_back(row.text("Registro") + " " + row.text("Hora") + " " + row.text("Accion") + " " +
                    row.text("RegistroAfectado"));
    return out;
  }
};

// Session 1 logged in at 08:00 and session 2 at 14:00. The same EDITA USUARIO on 7-Eva was
// recorded by both, and it comes out as one row carrying session 2 and 14:30. The 05-03 row falls
// outside the one-day range.
TEST_F(TAuditoriaFormTest, RepeatedActionsShowOnceWithTheirLatestSession) {
  db().runScript("INSERT INTO seguridad_registro (Registro, NumeroIdentificacion, Login, Activo) VALUES "
                 "(1, 'x', '2024-05-02 08:00:00', 'False'), (2, 'x', '2024-05-02 14:00:00', 'True')");
  record(1, "2024-05-02", "08:10:00", "EDITA USUARIO", "USUARIOS", "7-Eva");
  record(2, "2024-05-02", "14:30:00", "EDITA USUARIO", "USUARIOS", "7-Eva");
  record(1, "2024-05-02", "09:00:00", "ELIMINA BODEGA", "", "Norte");
  record(1, "2024-05-03", "09:00:00", "CREA NUEVO USUARIO", "USUARIOS", "8-Luis");
  server::AuditFilter day{.desde = {2024, 5, 2}, .hasta = {2024, 5, 2}};
  EXPECT_THAT(report(day), ElementsAre("2 14:30:00 EDITA USUARIO 7-Eva", "1 09:00:00 ELIMINA BODEGA Norte"));

  auto modulo = day;
  // The ELIMINA BODEGA row has an empty module, so the USUARIOS filter drops it.
  modulo.modulo = "USUARIOS";
  EXPECT_THAT(report(modulo), ElementsAre("2 14:30:00 EDITA USUARIO 7-Eva"));
  auto both = day;
  both.hasta = {2024, 5, 3};
  // "Luis" matches "8-Luis" as part of the text. The wider date range also brings in 7-Eva, but
  // the affected-record filter removes it.
  both.registroAfectado = "Luis";
  EXPECT_THAT(report(both), ElementsAre("1 09:00:00 CREA NUEVO USUARIO 8-Luis"));
  auto row = server::auditReport(db(), day).rows.front();
  // Login is read from the session 2 row of seguridad_registro, which matches the latest session
  // chosen above.
  EXPECT_EQ(row.text("Login"), "2024-05-02 14:00:00");
}

TEST_F(TAuditoriaFormTest, TheScreenFiltersTodayAndSaysWhenNothingMatches) {
  auto& s = loginMaster();
  auto f = s.open<TAuditoriaForm>();
  // The screen fills its default filters from a timer, so those timers must run before the fields
  // are read.
  s.runDueTimers();
  EXPECT_EQ(f.text("editRegistroAfectado"), "Todos");
  EXPECT_EQ(f.text("comboUsuario"), "Todos");
  f.click("bGenerar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se encontró datos con esos filtros"));

  s.clearMessages();
  record(common::context(s.session()).registro, "2000-01-01", "10:00:00", "EDITA USUARIO", "USUARIOS", "x");
  // The row is moved to today's date because the screen's default range covers only today.
  db().runScript("UPDATE seguridad_auditoria SET Fecha = CURDATE()");
  f.click("bGenerar");
  EXPECT_TRUE(s.messages().empty());
  EXPECT_EQ(f.grid("gInforme").rowCount(), 1u);
}
