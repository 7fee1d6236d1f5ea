/*
 * Builds the Spanish long form of a date from fixed day and month name tables, and reads today's
 * date from the local clock. The two are independent: spanishDate takes any year_month_day, and
 * today() supplies one.
 */
#include "common/date_text.h"

#include <ctime>

#include <fmt/format.h>

namespace common {

namespace {
// Indexed by weekday::c_encoding(), which counts from Sunday as 0, so "domingo" comes first.
constexpr const char* kDays[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
constexpr const char* kMonths[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                   "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
}  // namespace

std::string spanishDate(std::chrono::year_month_day date) {
  std::chrono::weekday day{std::chrono::sys_days(date)};
  // year_month_day keeps months as 1..12, hence the -1 into kMonths. The day is padded to two
  // digits, so the 2nd prints "02".
  std::string text = fmt::format("{} {:02} de {} de {}", kDays[day.c_encoding()],
                                 static_cast<unsigned>(date.day()),
                                 kMonths[static_cast<unsigned>(date.month()) - 1],
                                 static_cast<int>(date.year()));
  // Every day name starts with an ASCII letter, so upper-casing one byte is enough.
  text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::chrono::year_month_day today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own tm, so concurrent calls do not share the static buffer that
  // localtime uses.
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted back to calendar values.
  return std::chrono::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
}

}  // namespace common
