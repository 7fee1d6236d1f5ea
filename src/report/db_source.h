// report/db_source.h — template queries run on a company connection of the data layer.
//
//   db::Lease connection = pool.borrow(companyDatabase);
//   request.runQuery = report::queryRunner(*connection);
//
// Parameters are bound by name; nothing from a variable reaches the SQL text. The connection
// must outlive the print.
#pragma once
#include "report/dataset.h"

namespace db {
class Connection;
}

namespace report {

QueryRunner queryRunner(db::Connection& connection);

}  // namespace report
