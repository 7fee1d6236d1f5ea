// designer/preview_runner.h — fills the template being edited into a PDF with the server's
// engine, on the tool's database connection, with the variable values the operator typed.
// The connection opens only when the template runs a query, so a template without queries
// previews with no database at all, and an unreachable server is reported as the run's error.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "db/settings.h"
#include "report/engine.h"
#include "report/node.h"

namespace formwright {

// What the operator typed for a variable: "dd/mm/aaaa" is a date, anything else is text (the
// server converts text to numbers as the screens' answers are converted).
report::Value answerValue(const std::string& typed);

// Writes `root` beside `pdf` as the template the engine reads, then fills it. Empty answers
// leave their variable unanswered.
report::PrintResult fillTemplate(const report::Node& root, const db::Settings& connection,
                                 const std::vector<std::pair<std::string, std::string>>& answers,
                                 const std::filesystem::path& pdf);

}  // namespace formwright
