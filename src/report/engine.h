// report/engine.h — fills a template with data and writes the PDF: what a printing screen
// and the command-line tool call.
//
//   report::PrintRequest request;
//   request.templatePath = folder / "Factura de Venta.fr3";
//   request.templateFolder = folder;                      // the company's; FileLink reads only here
//   request.outputPath = exports / "Factura de Venta No.12 09-03-24 14-05-07.pdf";
//   request.variables = {{"Empresa", "Panadería Sol"}, {"Numero", 12}, {"Papel", "Carta"}};
//   request.runQuery = report::queryRunner(connection);   // report/db_source.h
//   report::PrintResult result = report::print(request);
//   if (!result.ok) ui::error(result.error);
//
// A missing template, an unreadable file, a failing query or a print over its budget give
// ok = false and the error text; anything milder (an unknown object or function) is a warning and the object is
// skipped. No PDF is left under the output name unless the run succeeds. Holds no global
// state: sessions print at the same time on their own threads.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/budget.h"
#include "report/dataset.h"
#include "report/locale.h"
#include "report/value.h"

namespace report {

struct PrintRequest {
  std::filesystem::path templatePath;
  std::filesystem::path outputPath;
  std::vector<std::pair<std::string, Value>> variables;  // the screen's answers; others stay unanswered
  std::vector<std::pair<std::string, Dataset>> rowSets;  // screen rows by alias
  QueryRunner runQuery;  // the company connection; without one, a template query is an error
  Locale locale = Locale::colombia();
  std::optional<DateTime> now;  // the run's Date/Time; the clock when absent
  PrintBudget budget;           // what the print may take; over it, the print stops with a message
  // FileLink pictures are read from this folder only (the company's template folder); a link
  // that leads out of it, by its path or by a symbolic link, stops the print. Empty: the
  // folder that holds the template.
  std::filesystem::path templateFolder;
  // The narrowest bar a bar code may print: two dots of a 203-dpi receipt printer. A bar code
  // whose box is too short for it grows along its length.
  double minBarcodeModuleMm = 2 * 25.4 / 203;
};

struct PrintResult {
  bool ok = false;
  std::string error;
  std::vector<std::string> warnings;
  // Template variables without a value of their own that the run read and the request did
  // not answer: they printed as ''.
  std::vector<std::string> unanswered;
  int pages = 0;
};

PrintResult print(const PrintRequest& request);

}  // namespace report
