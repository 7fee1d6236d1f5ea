// masterdata/references.h — whether stored rows of any table still name a warehouse, branch
// or company by its text, found from the schema so that tables added later count too.
//
//   if (masterdata::referenced(*c, {"Bodega", "BodegaOrigen"}, "Norte", "bodegas")) ...
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"

namespace masterdata {

// Rows of any table but `owner` whose column (one of `columns`) holds `value`; with `empresa`,
// only tables that also have an Empresa column, and only rows of that company.
bool referenced(db::Connection& c, const std::vector<std::string>& columns, const std::string& value,
                const std::string& owner, const std::optional<std::string>& empresa = std::nullopt);

}  // namespace masterdata
