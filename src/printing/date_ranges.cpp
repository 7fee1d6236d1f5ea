/*
 * Computes the preset date ranges from a given day with std::chrono calendar types.
 */
#include "printing/date_ranges.h"

namespace printing {

using namespace std::chrono;

DateRange today(year_month_day hoy) { return {hoy, hoy}; }

DateRange thisWeek(year_month_day hoy) {
  const sys_days dia{hoy};
  // Weekday subtraction wraps to 0 through 6, which gives the days since Monday. For Thursday
  // 31/12/2026 that is 3, so the range runs from Monday 28/12 to Sunday 03/01.
  const sys_days lunes = dia - (weekday{dia} - Monday);
  return {year_month_day{lunes}, year_month_day{lunes + days{6}}};
}

DateRange thisMonth(year_month_day hoy) {
  // "last" gives the final day of the month, for example 29 for February 2028.
  return {hoy.year() / hoy.month() / 1, year_month_day{hoy.year() / hoy.month() / last}};
}

}  // namespace printing
