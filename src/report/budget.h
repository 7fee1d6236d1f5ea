// report/budget.h — how much one print may take. A template is data an account administrator
// can change, so its script, pages, rows and pictures are metered; a print over budget stops
// with a message the screen shows as it is.
//
//   report::PrintRequest request;
//   request.budget.pages = 2000;   // the server sets these from its configuration
//   report::PrintResult result = report::print(request);
//   // result.error == "El reporte superó el límite de 2000 páginas; ..."
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "report/error.h"
#include "report/picture_check.h"

namespace report {

struct PrintBudget {
  std::int64_t scriptSteps = 10'000'000;         // statements and loop rounds, both passes together
  std::chrono::milliseconds wallTime{120'000};   // from reading the template to the written PDF
  int pages = 5'000;                             // output pages of one pass
  std::size_t rowsPerDataset = 300'000;          // rows of one query or one screen row set
  std::size_t templateBytes = 32u << 20;         // the template file, and its content once inflated
  std::size_t pictureFileBytes = 8u << 20;       // one FileLink picture file
  PictureLimits pictures;                        // any picture the print decodes
};

// A print over budget. The message is Spanish and meant for the user; parts of the engine
// that turn milder failures into warnings let this one through.
class BudgetExceeded : public Error {
public:
  using Error::Error;
};

// "32 MB", "512 KB" or "100 bytes", for the messages.
std::string sizeText(std::size_t bytes);

// The running count of one print against its budget.
class BudgetMeter {
public:
  explicit BudgetMeter(PrintBudget budget);
  const PrintBudget& budget() const { return budget_; }
  void scriptStep();                                          // each statement and loop round
  void checkTime();                                           // cheap: call it per band and per row
  void checkPages(std::size_t pages);                         // the pages of the pass so far
  void checkRows(std::size_t rows, const std::string& dataset);

private:
  PrintBudget budget_;
  std::int64_t steps_ = 0;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace report
