// common/grid_table.h — query results as grid rows.
//
//   gUsuarios.setSource(common::gridTable(c->query("SELECT * FROM usuarios").table()));
#pragma once
#include <memory>

#include "db/row.h"
#include "ui/grid_source.h"

namespace common {

// Every column of the result, in its order. Dates and times become their text; pictures and
// other bytes are left out of the cells (empty).
std::shared_ptr<ui::Table> gridTable(const db::Table& table);

}  // namespace common
