// server/sql_scripts.h — the texts of sql/manager.sql, company.sql, triggers.sql and routines.sql,
// compiled into the program.
#pragma once
#include <string_view>

namespace server {
extern const std::string_view k_manager_sql;
extern const std::string_view k_company_sql;
extern const std::string_view k_triggers_sql;
extern const std::string_view k_routines_sql;
}  // namespace server
