// report/format.h — Delphi's number and date formatting with explicit regional settings:
// FloatToStr, FormatFloat ("#,##0.00", sections "pos;neg;zero", quoted literals, E+00),
// Format ("%2.2f", "%n", "%m", "%d", "%s"...) and FormatDateTime ("dd/mm/yyyy", "mmmm"...).
// Halves round away from zero on the value's 15 significant digits, as Delphi does.
//
//   report::formatFloat("#,##0.00", 1234.5, locale)  == "1.234,50"
//   report::formatText("%2.2m", {1234.5}, locale)    == "$ 1.234,50"
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "report/locale.h"
#include "report/value.h"

namespace report {

std::string floatToStr(double value, const Locale& locale);
std::string formatFloat(std::string_view format, double value, const Locale& locale);
// Throws report::Error for a malformed format or a missing argument.
std::string formatText(std::string_view format, const std::vector<Value>& args, const Locale& locale);
std::string formatDateTime(std::string_view format, const DateTime& value, const Locale& locale);
// "1234,56" grouped as "1.234,56": digits with the locale's separators and `decimals` places.
std::string formatFixed(double value, int decimals, bool thousands, const Locale& locale);

}  // namespace report
