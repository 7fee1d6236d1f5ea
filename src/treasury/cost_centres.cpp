/*
 * Proposes a cost-centre code from the session's company and branch Ids, and lists the chart's
 * class-level accounts.
 */
#include "treasury/cost_centres.h"

#include "common/choice_items.h"

namespace treasury {

std::string proposedCostCentreCode(const common::SessionContext& ctx) {
  // A missing company or branch contributes an empty string.
  auto id = [](const std::optional<db::Row>& row) { return row ? row->text("Id") : std::string(); };
  return id(ctx.qEmpresa) + id(ctx.qSucursal);
}

std::vector<std::string> costCentreClasses(db::Connection& c) {
  return common::columnItems(c.query("SELECT Descripcion FROM puc WHERE Nivel LIKE '%CLASE%' ORDER BY Cuenta"),
                             {"Seleccione"});
}

}  // namespace treasury
