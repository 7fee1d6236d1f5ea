/*
 * Builds the users' audit report query. The three text filters become LIKE patterns through
 * auditPatterns, which the report's template also uses. Together with the date range, they select
 * per module, record and action the row with the highest Id, joined to its session row.
 */
#include "server/audit_report.h"

namespace server {

namespace {
std::string pattern(const std::string& value) { return value == kTodos ? "%%" : "%" + value + "%"; }
}  // namespace

AuditPatterns auditPatterns(const AuditFilter& filter) {
  return {pattern(filter.registroAfectado), pattern(filter.modulo), pattern(filter.usuario)};
}

// The LEFT OUTER JOIN keeps audit rows whose session row is missing, with null Login, Logout,
// Duracion and Activo.
db::Table auditReport(db::Connection& company, const AuditFilter& filter) {
  AuditPatterns p = auditPatterns(filter);
  // Grouping picks the newest row of each group by its key, so the date, time and session
  // shown are those of one real row.
  return company
      .query("SELECT a.Registro, a.Fecha, a.Hora, a.NumeroIdentificacion, a.Nombre, a.Accion, a.ModuloAfectado, "
             "a.RegistroAfectado, r.Login, r.Logout, r.Duracion, r.Activo "
             "FROM seguridad_auditoria a "
             "JOIN (SELECT MAX(Id) AS Id FROM seguridad_auditoria WHERE RegistroAfectado LIKE :VariableRegistroAfectado "
             "AND ModuloAfectado LIKE :VariableModuloAfectado AND Nombre LIKE :VariableUsuario "
             "AND Fecha BETWEEN :Desde AND :Hasta GROUP BY ModuloAfectado, RegistroAfectado, Accion) g ON g.Id = a.Id "
             "LEFT OUTER JOIN seguridad_registro r ON r.Registro = a.Registro "
             "ORDER BY a.Registro DESC, a.Fecha ASC, a.Hora ASC, a.Id ASC")
      .bind("VariableRegistroAfectado", p.registroAfectado)
      .bind("VariableModuloAfectado", p.modulo)
      .bind("VariableUsuario", p.usuario)
      .bind("Desde", filter.desde)
      .bind("Hasta", filter.hasta)
      .table();
}

}  // namespace server
