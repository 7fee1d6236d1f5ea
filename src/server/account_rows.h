// server/account_rows.h — the companies, branches and warehouses of the session's account,
// looked up the way the browser's remembered choices must be checked: a branch always
// together with its company, a company by its exact key. The remembered warehouse is checked
// by masterdata::companyWarehouse.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/row.h"

namespace server {

std::vector<db::Row> companies(db::Connection& c);  // in Id order
// nullopt unless idText is a whole number naming a company.
std::optional<db::Row> companyById(db::Connection& c, std::string_view idText);
std::optional<db::Row> companyByName(db::Connection& c, std::string_view razonSocial);

std::vector<db::Row> branches(db::Connection& c, std::string_view empresa);  // in Id order
std::optional<db::Row> branch(db::Connection& c, std::string_view empresa, std::string_view nombre);

// Why this user of the account may not log in: the company or branch it is bound to is gone
// (text without "ERROR: "); nullopt when the binding can be honoured.
std::optional<std::string> bindingRefusal(db::Connection& c, const db::Row& usuario);

}  // namespace server
