// documents/documents_report.h — the documents report: the documents of one type that match
// the filters, copied into the session's work table and read back in one of three layouts.
//
//   documents::ReportFilter filtro{.codigo = "FV", .desde = "2026-01-01", .hasta = "2026-12-31"};
//   report::Dataset filas = documents::documentsReport(ctx, filtro);   // the row set "Consulta"
//   documents::dropReportTable(ctx);                                     // when the screen is left
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/session_context.h"
#include "report/dataset.h"

namespace documents {

inline constexpr std::string_view kTodas = "Todas";
inline constexpr std::string_view kTodos = "Todos";

enum class ReportLayout { General, ConDetalle, ConGraficas };
enum class ReportGrouping { PorDia, PorMes, PorAnio };

// The combo texts, in the combos' order (an enum's value is its index).
const std::vector<std::string>& reportLayouts();      // "General", "Con detalle", "Con gráficas"
const std::vector<std::string>& reportGroupings();    // "Por día", "Por mes", "Por año"
const std::vector<std::string>& reportPaymentForms();  // "Todas", "Efectivo", "Crédito", ...

struct ReportFilter {
  std::string codigo;  // the document type, "FV"
  std::string empresa{kTodas}, sucursal{kTodas};
  std::string tercero{kTodos}, usuario{kTodos}, vendedor{kTodos};
  std::string formaPago{kTodas};
  std::string desde, hasta;  // "yyyy-mm-dd", both included
  ReportLayout opciones = ReportLayout::General;
  ReportGrouping agrupar = ReportGrouping::PorDia;
};

// What the company and branch combos offer: "Todas" and every company (branch), or only the
// session's own company (branch) to a user bound to it; a user bound to a company only but
// not to a branch gets that company's branches.
std::vector<std::string> reportCompanies(const common::SessionContext& ctx);
std::vector<std::string> reportBranches(const common::SessionContext& ctx);

// The rows of the layout, never rows of another company (branch) than a bound user's. Without
// the cost permission the cost and profit columns come back empty. Throws std::invalid_argument
// for a payment form that is not one of reportPaymentForms(), db::Error when the database fails.
report::Dataset documentsReport(const common::SessionContext& ctx, const ReportFilter& filtro);

// "Enero" .. "Diciembre", with " <year>" when withYear ("Enero 2026").
std::string monthLabel(int year, int month, bool withYear);

void dropReportTable(const common::SessionContext& ctx);

}  // namespace documents
