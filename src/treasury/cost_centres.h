// treasury/cost_centres.h — what the cost-centre screens ask of the database: the code first
// proposed for a new centre and the class accounts a centre may belong to.
#pragma once
#include <string>
#include <vector>

#include "common/session_context.h"
#include "db/connection.h"

namespace treasury {

// With no code to start from: the current company's Id followed by the current branch's Id,
// as text ("37" for company 3 and branch 7).
std::string proposedCostCentreCode(const common::SessionContext& ctx);

// "Seleccione" and the description of every class-level account of the chart.
std::vector<std::string> costCentreClasses(db::Connection& c);

}  // namespace treasury
