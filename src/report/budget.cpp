/*
 * Meters one print against its PrintBudget. Each check compares a count with its limit and throws
 * BudgetExceeded with a Spanish message for the user. The deadline is fixed when the meter is
 * built, so wall time counts from then.
 */
#include "report/budget.h"

namespace report {

// Truncated to whole units: 1,572,864 bytes show as "1 MB".
std::string sizeText(std::size_t bytes) {
  if (bytes >= (1u << 20)) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10)) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

BudgetMeter::BudgetMeter(PrintBudget budget)
    : budget_(budget), deadline_(std::chrono::steady_clock::now() + budget.wallTime) {}

void BudgetMeter::scriptStep() {
  // A limit of 10 lets ten steps pass; the eleventh throws.
  if (++steps_ > budget_.scriptSteps)
    throw BudgetExceeded("El reporte superó el límite de " + std::to_string(budget_.scriptSteps) +
                         " pasos de su script; revise los ciclos del script de la plantilla");
  // The clock is read only every 256 steps, so a script can run up to 255 steps past the deadline
  // before it stops.
  if (steps_ % 256 == 0) checkTime();
}

void BudgetMeter::checkTime() {
  if (std::chrono::steady_clock::now() >= deadline_)
    throw BudgetExceeded("El reporte superó el límite de " +
                         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(budget_.wallTime).count()) +
                         " segundos de preparación; acote el rango del reporte");
}

void BudgetMeter::checkPages(std::size_t pages) {
  if (pages > static_cast<std::size_t>(budget_.pages))
    throw BudgetExceeded("El reporte superó el límite de " + std::to_string(budget_.pages) +
                         " páginas; acote el rango del reporte");
}

void BudgetMeter::checkRows(std::size_t rows, const std::string& dataset) {
  if (rows > budget_.rowsPerDataset)
    throw BudgetExceeded("El reporte superó el límite de " + std::to_string(budget_.rowsPerDataset) +
                         " filas en los datos " + dataset + "; acote el rango del reporte");
}

}  // namespace report
