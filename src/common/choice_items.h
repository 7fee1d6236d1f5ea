// common/choice_items.h — the items of a choice box (combo, list box, grid drop-down) taken
// from the first column of a query's rows, in their order, after fixed leading items.
//
//   cEmpresa.setItems(common::columnItems(c->query("SELECT RazonSocial FROM empresas ORDER BY Id"), {"Todas"}));
#pragma once
#include <string>
#include <vector>

#include "db/query.h"

namespace common {

enum class Blanks { Keep, Skip };

std::vector<std::string> columnItems(db::Query query, std::vector<std::string> leading = {},
                                     Blanks blanks = Blanks::Keep);

}  // namespace common
