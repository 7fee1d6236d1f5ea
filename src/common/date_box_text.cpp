/*
 * Converts between the ISO date text of DATE columns and the dd/MM/yyyy text of date boxes.
 * Formatting goes through ui::formatCell, and parsing goes through ui::parseDate.
 */
#include "common/date_box_text.h"

#include <cstdio>

#include "ui/cell.h"
#include "ui/date_box.h"

namespace common {

std::string dateBoxText(std::string_view isoDate) {
  // A value shorter than "yyyy-mm-dd", or one whose year is "0000", gives an empty box. Only the
  // first ten characters are formatted, so a time part after the date is dropped.
  if (isoDate.size() < 10 || isoDate.starts_with("0000")) return {};
  return ui::formatCell(std::string(isoDate.substr(0, 10)), "dd/MM/yyyy");
}

std::optional<std::string> isoDate(std::string_view boxText) {
  auto date = ui::parseDate(boxText);
  if (!date) return std::nullopt;
  char buffer[16];
  // The output is zero-padded, so 2026-12-14 prints as "2026-12-14". The 16-byte buffer holds
  // those ten characters and the terminator.
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date->year()),
                static_cast<unsigned>(date->month()), static_cast<unsigned>(date->day()));
  return std::string(buffer);
}

}  // namespace common
