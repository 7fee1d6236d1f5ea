/*
 * Turns the operator's typed variable answers into engine values and runs the report engine on a
 * copy of the template written next to the target PDF. The database connection is opened inside
 * the engine's query callback the first time a query runs.
 */
#include "designer/preview_runner.h"

#include <cstdio>
#include <memory>

#include "db/connection.h"
#include "report/db_source.h"
#include "report/fr3_writer.h"

namespace formwright {

report::Value answerValue(const std::string& typed) {
  int day = 0, month = 0, year = 0;
  char extra = 0;
  // Exactly three fields must match: the %c catches anything after the year, so "05/03/2024" is a
  // date but "05/03/2024 x" stays text. One-digit days and months also pass.
  const bool date = std::sscanf(typed.c_str(), "%2d/%2d/%4d%c", &day, &month, &year, &extra) == 3 &&
                    day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1900;
  if (date) return report::DateTime::fromDate(year, month, day);
  return typed;
}

report::PrintResult fillTemplate(const report::Node& root, const db::Settings& connection,
                                 const std::vector<std::pair<std::string, std::string>>& answers,
                                 const std::filesystem::path& pdf) {
  report::PrintRequest request;
  request.templatePath = std::filesystem::path(pdf).replace_extension(".fr3");
  request.outputPath = pdf;
  report::saveTemplate(root, request.templatePath);
  // Empty answers are left out of the request rather than sent as empty text.
  for (const auto& [name, typed] : answers)
    if (!typed.empty()) request.variables.emplace_back(name, answerValue(typed));

  std::shared_ptr<db::Connection> open;
  report::QueryRunner runner;
  // The callback captures locals by reference, so it is valid only during the print call below.
  // open keeps the connection alive for runner across all later queries.
  request.runQuery = [&](const std::string& sql, const std::vector<report::BoundParameter>& parameters) {
    if (!open) {
      open = std::make_shared<db::Connection>(connection);
      runner = report::queryRunner(*open);
    }
    return runner(sql, parameters);
  };
  return report::print(request);
}

}  // namespace formwright
