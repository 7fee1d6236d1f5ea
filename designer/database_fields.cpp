/*
 * Opens one database connection and, for each dataset backed by a query, runs its SQL with every
 * parameter bound to NULL. It collects the result's column names under the dataset's alias.
 * Datasets without a query are skipped.
 */
#include "designer/database_fields.h"

#include "db/connection.h"
#include "designer/collections.h"

namespace formwright {

DatabaseFields readDatabaseFields(const report::Node& root, const db::Settings& settings) {
  db::Connection connection(settings);
  DatabaseFields result;
  for (const Dataset& dataset : datasets(root)) {
    if (!dataset.query) continue;
    const std::string sql = dataset.query->get("SQL.Text");
    // A failure is recorded as "alias: reason" and the loop goes on. Two datasets with the same
    // alias append to one list.
    try {
      db::Query query = connection.query(sql);
      for (const std::string& name : sqlParameterNames(sql)) query.bind(name, nullptr);
      std::vector<std::string>& names = result.fields[dataset.alias];
      for (const db::Column& column : *query.table().columns) names.push_back(column.name);
    } catch (const std::exception& e) {
      result.errors.push_back(dataset.alias + ": " + e.what());
    }
  }
  return result;
}

}  // namespace formwright
