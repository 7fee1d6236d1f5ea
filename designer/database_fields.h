// designer/database_fields.h — the columns each query of a template returns, read from the
// tool's database connection with every parameter bound to NULL (no row is needed, only the
// column list). A query that fails is reported and the others still are read.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "db/settings.h"
#include "report/node.h"

namespace formwright {

struct DatabaseFields {
  std::map<std::string, std::vector<std::string>> fields;  // alias -> column names
  std::vector<std::string> errors;                          // "Maestro: <reason>"
};

// Throws db::Error when the server cannot be reached.
DatabaseFields readDatabaseFields(const report::Node& root, const db::Settings& settings);

}  // namespace formwright
