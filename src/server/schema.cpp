#include "server/schema.h"

#include "server/sql_scripts.h"

namespace server {

void ensureManager(db::Connection& connection) {
  connection.runScript("CREATE DATABASE IF NOT EXISTS `manager` CHARACTER SET utf8mb4");
  connection.use(db::Identifier::checked("manager"));
  connection.runScript(k_manager_sql);
}

void createCompanyDatabase(db::Connection& connection, const db::Identifier& name) {
  connection.runScript("CREATE DATABASE " + name.quoted() +
                       " CHARACTER SET latin1 COLLATE latin1_swedish_ci");
  connection.use(name);
  connection.runScript(k_company_sql);
  connection.runScript(k_triggers_sql);
  connection.runScript(k_routines_sql);
}

}  // namespace server
