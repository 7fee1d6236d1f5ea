/*
 * Renders a report value as display text under a DisplayFormat, and reads the short inline format
 * written inside a bracket into one. formatValue picks its path by the format's kind: plain text,
 * numbers formatted by their picture and then given the format's own separators, dates, or a
 * false,true pair of words. Null prints as empty, and any report::Error raised while formatting
 * falls back to the value's plain text.
 */
#include "report/display_format.h"

#include "report/error.h"
#include "report/format.h"

namespace report {
namespace {

// Strings count as numbers only when strtod consumes all of them after commas become dots: "12,5"
// passes, "12 kg" and "" do not. Numbers, bools and date-times always count.
bool readsAsNumber(const Value& value) {
  if (!value.isString()) return value.isNumber() || value.isBool() || value.isDateTime();
  std::string s = *value.get<std::string>();
  for (char& c : s) if (c == ',') c = '.';
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}

// A picture with '#' or a leading '0' goes to formatFloat. Otherwise the format is read
// printf-style and the first type letter after the first '%' decides, so "%5d" gets the integer
// value and "%.2f" the double; a format with no '%' also gets the double.
std::string numeric(const Value& value, const std::string& format, const Locale& locale) {
  if (format.find('#') != std::string::npos || (!format.empty() && format[0] == '0'))
    return formatFloat(format, value.toDouble(), locale);
  const std::size_t percent = format.find('%');
  const std::size_t type = percent == std::string::npos ? percent : format.find_first_of("dDuUfFnNmMeEgGsSxX", percent + 1);
  if (type != std::string::npos && (std::tolower(static_cast<unsigned char>(format[type])) == 'd' ||
                                    std::tolower(static_cast<unsigned char>(format[type])) == 'u'))
    return formatText(format, {value.toInteger()}, locale);
  return formatText(format, {value.toDouble()}, locale);
}

std::string replaceLast(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.rfind(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Only single-character separators that differ from the locale's are swapped. With a locale of ','
// decimal and '.' thousands and a format asking for '.' and ',', "1.234,50" becomes
// "1.234<mark>50", then "1,234<mark>50", then "1,234.50".
std::string separators(std::string text, const DisplayFormat& format, const Locale& locale) {
  const bool swapDecimal = format.decimalSeparator.size() == 1 && format.decimalSeparator != locale.decimalSeparator;
  const bool swapThousand = format.thousandSeparator.size() == 1 && format.thousandSeparator != locale.thousandSeparator;
  // Mark the decimal separator first so a swap of the two separators does not mix them up.
  const std::string mark = "\x01";
  // Only the last locale decimal separator in the text is taken as the decimal point.
  if (swapDecimal) text = replaceLast(text, locale.decimalSeparator, mark);
  if (swapThousand) text = replaceAll(text, locale.thousandSeparator, format.thousandSeparator);
  if (swapDecimal) text = replaceLast(text, mark, format.decimalSeparator);
  return text;
}

std::string dateTime(const Value& value, const std::string& format, const Locale& locale) {
  if (const DateTime* d = value.get<DateTime>()) return formatDateTime(format, *d, locale);
  // A bare number is read as the days value of a DateTime of kind DateTime.
  if (value.isNumber()) return formatDateTime(format, {value.toDouble(), DateTime::Kind::DateTime}, locale);
  return value.toText(locale);
}

}  // namespace

std::string formatValue(const Value& value, const DisplayFormat& format, const Locale& locale) {
  if (value.isNull()) return "";
  try {
    switch (format.kind) {
      case FormatKind::Text: return value.toText(locale);
      case FormatKind::Numeric:
        if (format.formatStr.empty() || !readsAsNumber(value)) return value.toText(locale);
        return separators(numeric(value, format.formatStr, locale), format, locale);
      case FormatKind::DateTime: return dateTime(value, format.formatStr, locale);
      case FormatKind::Boolean: {
        // The text before the first comma shows for false and the rest for true: "No,Sí" prints
        // "Sí" for true. Without a comma the value prints as plain text.
        const std::size_t comma = format.formatStr.find(',');
        if (comma == std::string::npos) return value.toText(locale);
        return value.toBool() ? format.formatStr.substr(comma + 1) : format.formatStr.substr(0, comma);
      }
    }
  } catch (const Error&) {
    // A format the value cannot take shows the value itself.
  }
  return value.toText(locale);
}

// The first letter picks the kind, in either case: n numeric, d or t date-time, b boolean; any
// other letter gives a default DisplayFormat with an empty format string. For n, each ',', '.' or
// '-' turns into '.' and the last one seen becomes the decimal separator: "n%2,2f" gives "%2.2f"
// with ','.
DisplayFormat inlineFormat(std::string_view pattern) {
  DisplayFormat format;
  if (pattern.empty()) return format;
  const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[0])));
  std::string rest(pattern.substr(1));
  if (kind == 'n') {
    format.kind = FormatKind::Numeric;
    char last = 0;
    for (char& c : rest)
      if (c == ',' || c == '.' || c == '-') last = c, c = '.';
    if (last) format.decimalSeparator = std::string(1, last);
  } else if (kind == 'd' || kind == 't') {
    format.kind = FormatKind::DateTime;
  } else if (kind == 'b') {
    format.kind = FormatKind::Boolean;
  } else {
    return format;
  }
  format.formatStr = rest;
  return format;
}

}  // namespace report
