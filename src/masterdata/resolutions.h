// masterdata/resolutions.h — invoicing resolutions of a company, edited cell by cell in the
// company editor. Documents use the newest one (highest Id) of their company and branch.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/session_context.h"
#include "db/connection.h"

namespace masterdata {

void addResolution(const common::SessionContext& ctx, const std::string& empresa);
// Refusal text without "ERROR: ", or empty. Fecha is typed dd/MM/yyyy; Desde and Hasta are
// whole numbers.
std::string updateResolution(const common::SessionContext& ctx, std::int64_t id, const std::string& column,
                             const std::string& value);
void deleteResolution(const common::SessionContext& ctx, std::int64_t id);

std::optional<db::Row> currentResolution(db::Connection& c, const std::string& empresa, const std::string& sucursal);

}  // namespace masterdata
