// common/work_tables.h — the tables a report builds for one session: named after the user and
// the session's register key ("80012345_s42_stock"), so that two sessions, even of one user,
// never build into each other's table.
//
//   db::Identifier stock = common::workTable(ctx, "stock");
//   c->query("DROP TABLE IF EXISTS " + stock.quoted()).execute();
//   ...
//   common::dropWorkTables(ctx);   // when the session ends
#pragma once
#include <string_view>

#include "common/session_context.h"
#include "db/identifier.h"

namespace common {

// role: letters, digits and "_" ("stock_inicial"). Throws db::Error before login.
db::Identifier workTable(const SessionContext& ctx, std::string_view role);

// Drops every work table of the session.
void dropWorkTables(const SessionContext& ctx);

}  // namespace common
