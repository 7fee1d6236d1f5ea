// printing/date_ranges.h — the ranges the date selector offers, for a given today.
//
//   printing::DateRange semana = printing::thisWeek(2026y / 12 / 31);   // Mon 28/12 .. Sun 03/01
#pragma once
#include <chrono>

namespace printing {

struct DateRange {
  std::chrono::year_month_day desde, hasta;
  bool operator==(const DateRange&) const = default;
};

DateRange today(std::chrono::year_month_day hoy);
// Monday to Sunday of the week of `hoy`.
DateRange thisWeek(std::chrono::year_month_day hoy);
// The first to the last day of the month of `hoy`.
DateRange thisMonth(std::chrono::year_month_day hoy);

}  // namespace printing
