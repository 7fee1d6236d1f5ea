// server/account_rows.h — the companies, branches and warehouses of the session's account,
// looked up the way the browser's remembered choices must be checked: a branch always
// together with its company, a company by its exact key.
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

// The stored name of the company's warehouse called nombre; nullopt when there is none.
std::optional<std::string> warehouse(db::Connection& c, std::string_view empresa, std::string_view nombre);

}  // namespace server
