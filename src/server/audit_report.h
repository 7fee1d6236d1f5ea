// server/audit_report.h — the rows of the users' audit report: per module, affected record and
// action, the latest occurrence in the date range, with its session row.
//
//   server::AuditFilter f{.desde = hoy, .hasta = hoy};      // "Todos" everywhere
//   db::Table rows = server::auditReport(*company, f);
#pragma once
#include <string>

#include "db/connection.h"
#include "db/row.h"
#include "db/value.h"

namespace server {

inline constexpr std::string_view kTodos = "Todos";

struct AuditFilter {
  std::string registroAfectado{kTodos};
  std::string modulo{kTodos};
  std::string usuario{kTodos};
  db::Date desde;
  db::Date hasta;
};

// The LIKE patterns the report and its template share: "%%" for "Todos", else "%text%".
struct AuditPatterns {
  std::string registroAfectado, modulo, usuario;
};
AuditPatterns auditPatterns(const AuditFilter& filter);

// Newest sessions first, then by date and time. Repeated identical actions show once, with
// the latest of them.
db::Table auditReport(db::Connection& company, const AuditFilter& filter);

}  // namespace server
