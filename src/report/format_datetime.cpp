// Delphi's FormatDateTime with the locale's names and separators.
#include <cctype>

#include "report/format.h"

namespace report {
namespace {

// Pads single digits with one zero; values above 99 keep all their digits.
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// At least 1: compared as unsigned bytes, a letter outside ASCII (the í of "Día") matches
// itself; as a signed char it matched nothing and the format never advanced.
std::size_t runLength(std::string_view format, std::size_t i) {
  // Case is folded, so "yY" is one run of length 2.
  const int c = std::tolower(static_cast<unsigned char>(format[i]));
  std::size_t n = 1;
  while (i + n < format.size() && std::tolower(static_cast<unsigned char>(format[i + n])) == c) ++n;
  return n;
}

// Only `s` is folded to lower case, so `prefix` must already be lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Splits the value into calendar and clock fields once. run walks the format, and t, c, ddddd and
// dddddd run the locale's own formats recursively, with depth stopping at 2 so a locale format
// that names itself ends.
class DateFormatter {
public:
  DateFormatter(const DateTime& value, const Locale& locale) : v_(value), locale_(locale) {
    value.toDate(year_, month_, day_);
    value.toTime(hour_, minute_, second_, millisecond_);
  }

  std::string run(std::string_view format, int depth = 0) {
    std::string out;
    // Stays set from an 'h' run until the next 'm' run, so "hh:mm" prints minutes and a later "mm"
    // prints the month.
    bool afterHour = false;
    for (std::size_t i = 0; i < format.size();) {
      const char raw = format[i];
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
      if (raw == '\'' || raw == '"') {
        const std::size_t end = format.find(raw, i + 1);
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // format.
        out += format.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
        i = end == std::string_view::npos ? format.size() : end + 1;
        continue;
      }
      // "am/pm" is tried before the shorter markers; an 'a' that starts none of them falls through
      // and is copied as a literal.
      if (startsWithNoCase(format.substr(i), "am/pm")) {
        out += hour_ < 12 ? "am" : "pm";
        i += 5;
        continue;
      }
      if (startsWithNoCase(format.substr(i), "a/p")) {
        out += hour_ < 12 ? "a" : "p";
        i += 3;
        continue;
      }
      if (startsWithNoCase(format.substr(i), "ampm")) {
        out += hour_ < 12 ? locale_.timeAm : locale_.timePm;
        i += 4;
        continue;
      }
      const std::size_t n = runLength(format, i);
      switch (c) {
        // One or two y's give the year modulo 100 in two digits; three or more give the whole
        // year.
        case 'y': out += n <= 2 ? twoDigits(year_ % 100) : std::to_string(year_); break;
        case 'd': out += days(n, depth); break;
        case 'm':
          // Three or more m's always give month names, even right after an hour.
          out += afterHour && n <= 2 ? (n == 1 ? std::to_string(minute_) : twoDigits(minute_)) : months(n);
          afterHour = false;
          break;
        // hour12 searches the whole format being run, so a 12-hour marker anywhere in it maps hour
        // 0 to 12 and hour 13 to 1.
        case 'h': out += n == 1 ? std::to_string(hour12(format)) : twoDigits(hour12(format)); afterHour = true; break;
        case 'n': out += n == 1 ? std::to_string(minute_) : twoDigits(minute_); break;
        case 's': out += n == 1 ? std::to_string(second_) : twoDigits(second_); break;
        // Three or more z's pad to three digits, so 7 milliseconds becomes "007".
        case 'z': out += n >= 3 ? std::string(3 - std::to_string(millisecond_).size(), '0') + std::to_string(millisecond_)
                                : std::to_string(millisecond_);
                  break;
        // One t gives the locale's short time format and two or more give the long one.
        case 't': out += depth < 2 ? run(n == 1 ? locale_.shortTimeFormat : locale_.longTimeFormat, depth + 1) : ""; break;
        case 'c': out += depth < 2 ? run(locale_.shortDateFormat, depth + 1) +
                                         (hour_ || minute_ || second_ ? " " + run(locale_.longTimeFormat, depth + 1) : "")
                                   : "";
                  break;
        case '/': out += locale_.dateSeparator; break;
        case ':': out += locale_.timeSeparator; break;
        // Any other character run is copied as it stands.
        default: out.append(format.substr(i, n)); break;
      }
      if (c == '/' || c == ':') {
        // Separators advance one character at a time, because runLength would count "//" as one
        // run of 2 and emit only one separator.
        i += 1;
        continue;
      }
      i += n;
    }
    return out;
  }

private:
  const DateTime& v_;
  const Locale& locale_;
  int year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0, millisecond_ = 0;

  std::string days(std::size_t n, int depth) {
    // dayOfWeek() is taken as 1-based, and the result indexes the locale's day-name arrays from 0.
    const int weekday = v_.dayOfWeek() - 1;
    switch (n) {
      case 1: return std::to_string(day_);
      case 2: return twoDigits(day_);
      case 3: return locale_.shortDayNames[weekday];
      case 4: return locale_.longDayNames[weekday];
      case 5: return depth < 2 ? run(locale_.shortDateFormat, depth + 1) : "";
      // Six or more d's give the locale's long date format.
      default: return depth < 2 ? run(locale_.longDateFormat, depth + 1) : "";
    }
  }
  std::string months(std::size_t n) {
    switch (n) {
      case 1: return std::to_string(month_);
      case 2: return twoDigits(month_);
      case 3: return locale_.shortMonthNames[month_ - 1];
      // Four or more m's give the long month name.
      default: return locale_.longMonthNames[month_ - 1];
    }
  }
  int hour12(std::string_view format) const {
    const bool twelve = format.find("am/pm") != std::string_view::npos || format.find("AM/PM") != std::string_view::npos ||
                        format.find("a/p") != std::string_view::npos || format.find("ampm") != std::string_view::npos;
    if (!twelve) return hour_;
    return hour_ % 12 == 0 ? 12 : hour_ % 12;
  }
};

}  // namespace

std::string formatDateTime(std::string_view format, const DateTime& value, const Locale& locale) {
  // An empty format means "c": the short date, then the long time when the time is nonzero.
  if (format.empty()) format = "c";
  return DateFormatter(value, locale).run(format);
}

}  // namespace report
