// report/db_source.h — template queries run on a company connection of the data layer.
//
//   db::Lease connection = pool.borrow(companyDatabase);
//   request.runQuery = report::queryRunner(*connection);   // or with TemplateQueryOptions
//
// A template query may only read: it must be one SELECT (or WITH ... SELECT), it runs in a
// read-only transaction of its own, and the server stops it at the time limit, so a template
// can neither change data nor hold the connection for long. Parameters are bound by name;
// nothing from a variable reaches the SQL text. The connection must outlive the print and have
// no transaction open while it runs; failures throw db::Error.
#pragma once
#include <chrono>

#include "report/dataset.h"

namespace db {
class Connection;
}

namespace report {

struct TemplateQueryOptions {
  // The longest one template query may run before the server stops it.
  std::chrono::milliseconds statementTimeLimit{30'000};
};

QueryRunner queryRunner(db::Connection& connection, TemplateQueryOptions options = {});

}  // namespace report
