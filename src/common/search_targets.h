// common/search_targets.h — what the search dialog filters: for each listing's target, the
// rows whose concatenated text columns contain the typed text. The text is always a bound
// pattern; only the target's own fixed SQL is put together here.
//
//   auto filtro = common::searchFilter("Productos", "arroz", {});
//   auto fuente = std::make_shared<common::QuerySource>(connect, filtro.sql, "Id", filtro.params);
//   db::Table filas = common::searchRows(*c, common::searchFilter("Usuarios", "ana", {}));
#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "common/query_source.h"
#include "common/session_context.h"
#include "db/row.h"

namespace common {

struct DateRange {
  std::chrono::year_month_day desde;
  std::chrono::year_month_day hasta;
};

// A listing's filtered statement: no ORDER BY or LIMIT of its own, so that a QuerySource can
// wrap it; searchRows() reads it in the listing's order.
struct SearchFilter {
  std::string sql;
  QuerySource::Params params;
  std::string order;  // the listing's ORDER BY, as searchRows() appends it
};

// What a listing adds to its search: its document code, and the company and branch a bound
// user sees (empty when the user is not bound to one). Targets that know no code or binding
// ignore them.
struct SearchScope {
  std::string documento;
  std::string empresa;
  std::string sucursal;
};
// The scope of the session's user: its company unless the user may see every company, its
// branch unless it may see every branch.
SearchScope userScope(const SessionContext& ctx, std::string documento = {});

bool isSearchTarget(std::string_view target);
// Whether the target's rows are also limited to the date range.
bool searchUsesDates(std::string_view target);
// Rows of the target's listing whose searched text contains `text` (taken literally: "%" and
// "_" match only themselves), within `dates` where the target has a date column. Throws
// std::invalid_argument for an unknown target, or for "Documentos" without scope.documento.
SearchFilter searchFilter(std::string_view target, const std::string& text, const DateRange& dates,
                          const SearchScope& scope = {});
// Every row of the filter, in the listing's order.
db::Table searchRows(db::Connection& connection, const SearchFilter& filter);

// The text with every marker of a printed bar code removed, ignoring case ("(DOC)FV", "(NUM)"...).
std::string withoutBarcodeMarkers(std::string text);

}  // namespace common
