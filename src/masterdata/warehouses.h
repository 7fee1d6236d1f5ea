// masterdata/warehouses.h — warehouses and their quantity columns in productos: a warehouse
// row never exists without its column, nor a column of a removed warehouse.
//
//   std::string refusal = masterdata::warehouseRefusal(*c, nombre, empresa, id);
//   if (!refusal.empty()) return ui::error(*this, refusal);
//   masterdata::createWarehouse(ctx, nombre, empresa);
//
// Table changes commit at once on this server, so each action changes the column first and
// then writes the row with its audit row; a failed row undoes the column.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/session_context.h"
#include "db/connection.h"

namespace masterdata {

// Why the row (id 0 for a new one) cannot be saved under this name and company, without the
// "ERROR: " prefix; empty when it can. The name must already be normalised.
std::string warehouseRefusal(db::Connection& c, const std::string& nombre, const std::string& empresa,
                             std::int64_t id);

// The stored name of the company's warehouse called nombre; nullopt when there is none (or
// the account predates warehouses). A default warehouse names a column of productos, so only
// one of the current company may be taken.
std::optional<std::string> companyWarehouse(db::Connection& c, std::string_view empresa, std::string_view nombre);

// Whether a stored document or movement names this warehouse.
bool warehouseHasMovements(db::Connection& c, std::string_view nombre);

void createWarehouse(const common::SessionContext& ctx, const std::string& nombre, const std::string& empresa);
// Renaming is refused beforehand (warehouseHasMovements) so that no stored line is orphaned.
void updateWarehouse(const common::SessionContext& ctx, std::int64_t id, const std::string& anterior,
                     const std::string& nombre, const std::string& empresa);
void deleteWarehouse(const common::SessionContext& ctx, std::int64_t id, const std::string& nombre);

}  // namespace masterdata
