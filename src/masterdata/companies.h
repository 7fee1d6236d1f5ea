// masterdata/companies.h — companies of the account. Other tables name a company by its
// RazonSocial, so a new name is carried to every one of them in the same transaction.
//
//   masterdata::createCompany(ctx, fields);   // with its branch "Principal" and template folder
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/session_context.h"

namespace masterdata {

// Column and value pairs of empresas, in the editor's order; the columns are the editor's own
// names, never typed text.
using CompanyFields = std::vector<std::pair<std::string, std::string>>;

// Whether another company (not id; 0 for a new one) holds this value in the column.
bool companyValueTaken(const common::SessionContext& ctx, const std::string& column, const std::string& value,
                       std::int64_t id);

// Inserts the company, its first branch "Principal" with its contact data, the audit row and
// its template folder; the id of the new row.
std::int64_t createCompany(const common::SessionContext& ctx, const CompanyFields& fields);
// Other tables follow the name stored when the row is locked, whatever name the editor read.
// False when the company is gone.
bool updateCompany(const common::SessionContext& ctx, std::int64_t id, const CompanyFields& fields);
// Leaves branches, resolutions, warehouses and transactions in place.
void deleteCompany(const common::SessionContext& ctx, std::int64_t id);

std::string field(const CompanyFields& fields, const std::string& column);

}  // namespace masterdata
