// treasury/receivables_report.h — the open items as the receivables screens show and print
// them: each item with its third party's and seller's data, in the session's own work tables.
//
//   auto filas = treasury::reportRows(ctx, treasury::Side::Receivables, treasury::boundFilter(ctx));
//   printing::imprimirListado(*this, {.plantilla = "Cartera por cobrar", .rowSets = {{"cxc", filas}}});
#pragma once
#include <string>

#include "common/session_context.h"
#include "report/dataset.h"
#include "treasury/open_items.h"

namespace treasury {

// No filter but the session's company and branch when the user is bound to them.
OpenItemsFilter boundFilter(const common::SessionContext& ctx);

// Whether the filter leaves every third party, seller and zone in.
bool coversEveryThirdParty(const OpenItemsFilter& filter);

// Fills the session's work table of `role` ("cartera_cxc", "pendiente_cxp"...) with the reports'
// reading and returns the table.
db::Identifier fillWorkTable(const common::SessionContext& ctx, const std::string& role, Side side,
                             const OpenItemsFilter& filter);

// The rows the screens show: the table's items with Nombre, phones, e-mail, address, district
// and city of the third party, NombreVendedor and DiasVencidos (days past due, 0 when not yet),
// by third party and document date. A SELECT over `table`.
std::string reportSelect(const db::Identifier& table);

// The printed report's rows for one side, read and the work table dropped again.
report::Dataset reportRows(const common::SessionContext& ctx, Side side, const OpenItemsFilter& filter);

// Recomputes every customer's available credit in one transaction (begun again on deadlock).
void refreshEveryCredit(const common::SessionContext& ctx);

}  // namespace treasury
