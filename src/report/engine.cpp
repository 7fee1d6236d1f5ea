#include "report/engine.h"

#include <random>

#include "report/error.h"
#include "report/fr3_reader.h"
#include "report/page_runner.h"
#include "report/pdf_writer.h"
#include "report/run_context.h"

namespace report {
namespace {

Document layoutPass(const Report& pristine, const PrintRequest& request, TextEngine& text, Log& log,
                    BudgetMeter& meter, ScriptState& script, bool finalPass, std::optional<int> totalPages) {
  Report model = pristine;  // scripts change the pass's copy of the objects only
  RunContext run(model, request, text, log, meter, script);
  run.finalPass = finalPass;
  run.knownTotalPages = totalPages;
  run.runScriptMain();
  run.openDatasets();
  run.fire(model.onStartReport);
  Document document;
  document.title = model.title;
  for (Page& page : model.pages) {
    if (!page.visible) continue;
    run.fire(page.events.beforePrint);
    if (page.visible) runPage(page, run, document);
  }
  run.fire(model.onStopReport);
  if (document.pages.empty()) throw Error("the report printed no page (every page is hidden or empty)");
  return document;
}

// The output path with a name no other print uses, in the same folder, so the final rename
// is atomic and a failed run leaves nothing under the export name.
std::filesystem::path temporaryPath(const std::filesystem::path& output) {
  std::random_device random;
  std::filesystem::path path = output;
  path += ".part" + std::to_string(random()) + std::to_string(random());
  return path;
}

}  // namespace

PrintResult print(const PrintRequest& request) {
  PrintResult result;
  Log log;
  const std::filesystem::path partial = temporaryPath(request.outputPath);
  try {
    BudgetMeter meter(request.budget);
    const Report pristine = buildModel(loadTemplate(request.templatePath, request.budget.templateBytes), log);
    TextEngine text;
    ScriptState script(pristine, request, log, meter);
    // With DoublePass the first run counts the pages, for [TotalPages] in scripts, and lets
    // scripts add up what the second prints.
    Document document = layoutPass(pristine, request, text, log, meter, script, !pristine.doublePass, std::nullopt);
    if (pristine.doublePass)
      document = layoutPass(pristine, request, text, log, meter, script, true, static_cast<int>(document.pages.size()));
    writePdf(document, partial, text, log, meter);
    std::filesystem::rename(partial, request.outputPath);
    result.ok = true;
    result.pages = static_cast<int>(document.pages.size());
  } catch (const std::exception& e) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    result.error = e.what();
  }
  result.warnings = log.warnings();
  result.unanswered = log.unansweredVariables();
  return result;
}

}  // namespace report
