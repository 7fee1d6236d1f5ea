#include "report/value.h"

#include <charconv>
#include <cmath>

#include "report/error.h"
#include "report/format.h"
#include "report/locale.h"

namespace report {
namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the last months of the previous year, so each year starts in
  // March and any leap day falls at its end.
  y -= m <= 2;
  // Subtracting 399 first makes the division floor for negative years instead of truncating toward
  // zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day within the March-based year. March 1 gives (153*0+2)/5+0 = 0, and May 1 gives (153*2+2)/5
  // = 61, which is March's 31 days plus April's 30.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // 365 days per year of the 400-year cycle, plus one every fourth year, minus one every
  // hundredth.
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
  // Inverse of daysFromCivil, using the same March-based year and 400-year eras.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Removes the leap days already passed in the era before dividing by 365, so the last day of a
  // leap year stays in that year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March, so 10 and 11 are January and February.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Adds back the year that daysFromCivil took off January and February.
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Subtracting it turns a day count from 1970-01-01 into one from 1899-12-30. For example,
// 1970-01-01 becomes 0 - (-25569) = 25569.
constexpr std::int64_t kDelphiEpoch = -25569;  // 1899-12-30 in days from 1970-01-01

// Drops spaces and reads commas as decimal points, so "1 234,5" reads as 1234.5. If from_chars
// parses nothing, value keeps its 0.
double parseLooseNumber(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += c == ',' ? '.' : c;
  double value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

}  // namespace

DateTime DateTime::fromDate(int year, int month, int day) {
  return {static_cast<double>(daysFromCivil(year, month, day) - kDelphiEpoch), Kind::Date};
}

DateTime DateTime::fromTime(int hour, int minute, double second) {
  // The fraction of a day. For example, 12:00:00 gives 43200 / 86400 = 0.5.
  return {(hour * 3600.0 + minute * 60.0 + second) / 86400.0, Kind::Time};
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, double second) {
  // For example, 1970-01-01 at 12:00 gives 25569 + 0.5 = 25569.5.
  return {fromDate(year, month, day).days + fromTime(hour, minute, second).days, Kind::DateTime};
}

void DateTime::toDate(int& year, int& month, int& day) const {
  // Day 0 is the fallback, which keeps the later conversions to int in range.
  if (!std::isfinite(days) || std::fabs(days) > 3e6) {  // not a date a Delphi TDateTime can hold
    year = 1899, month = 12, day = 30;
    return;
  }
  // The 1e-9 nudge makes a value such as 25569.9999999999 read as day 25570.
  civilFromDays(static_cast<std::int64_t>(std::floor(days + 1e-9)) + kDelphiEpoch, year, month, day);
}

void DateTime::toTime(int& hour, int& minute, int& second, int& millisecond) const {
  if (!std::isfinite(days)) {
    hour = minute = second = millisecond = 0;
    return;
  }
  // floor never exceeds days except under the nudge, so the fraction is in 0..1. For example,
  // -0.25 gives -0.25 - (-1) = 0.75, which is 18:00.
  const double fraction = std::fabs(days - std::floor(days + 1e-9));
  // The modulo wraps a fraction that rounds up to a whole day back to 0, keeping hour in 0..23.
  auto ms = static_cast<std::int64_t>(std::llround(fraction * 86400000.0)) % 86400000;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  millisecond = static_cast<int>(ms % 1000);
}

int DateTime::dayOfWeek() const {
  // 7 is Saturday, the weekday of the fallback date 1899-12-30.
  if (!std::isfinite(days) || std::fabs(days) > 3e6) return 7;
  const auto whole = static_cast<std::int64_t>(std::floor(days + 1e-9));
  // Day 0 gives ((-1)%7+7)%7 = 6, so 7 (Saturday), and day 1 gives 1 (Sunday). The +7 keeps
  // negative remainders non-negative.
  return static_cast<int>(((whole - 1) % 7 + 7) % 7) + 1;  // 1899-12-30 was a Saturday
}

bool Bytes::operator==(const Bytes& other) const {
  // The same pointer, both null included, is equal. Otherwise both must be non-null with equal
  // contents, so null against non-null is unequal.
  if (data == other.data) return true;
  return data && other.data && *data == *other.data;
}

double Value::toDouble() const {
  struct Visitor {
    double operator()(std::monostate) const { return 0; }
    double operator()(bool b) const { return b ? -1 : 0; }  // Variant True is -1
    double operator()(std::int64_t n) const { return static_cast<double>(n); }
    double operator()(double d) const { return d; }
    double operator()(const std::string& s) const { return parseLooseNumber(s); }
    double operator()(const DateTime& d) const { return d.days; }
    double operator()(const Bytes&) const { return 0; }
  };
  return std::visit(Visitor{}, v_);
}

std::int64_t integerFrom(double whole) {
  // 2^63 is exact as a double; everything from it up, and NaN, has no Int64.
  if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
    throw Error("the number " + std::to_string(whole) + " does not fit an integer");
  return static_cast<std::int64_t>(whole);
}

std::int64_t Value::toInteger() const {
  // An Int64 is returned as it stands, which keeps precision beyond 2^53 that a trip through
  // double would lose.
  if (const auto* n = get<std::int64_t>()) return *n;
  // Delphi's Variant-to-integer conversion rounds halves to even.
  return integerFrom(std::nearbyint(toDouble()));
}

bool Value::toBool() const {
  if (const auto* b = get<bool>()) return *b;
  // Any text that parses to non-zero is also true, so "1" and "2,5" are true while "yes" is false.
  if (const auto* s = get<std::string>()) return *s == "True" || *s == "true" || *s == "TRUE" || toDouble() != 0;
  return toDouble() != 0;
}

std::string Value::toText(const Locale& locale) const {
  struct Visitor {
    const Locale& locale;
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(double d) const { return floatToStr(d, locale); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const DateTime& d) const {
      switch (d.kind) {
        case DateTime::Kind::Date: return formatDateTime(locale.shortDateFormat, d, locale);
        case DateTime::Kind::Time: return formatDateTime(locale.longTimeFormat, d, locale);
        // Kind::DateTime joins the two formats with a space.
        default: return formatDateTime(locale.shortDateFormat + " " + locale.longTimeFormat, d, locale);
      }
    }
    // A BLOB with no data reads as empty text.
    std::string operator()(const Bytes& b) const { return b.data ? *b.data : ""; }
  };
  return std::visit(Visitor{locale}, v_);
}

}  // namespace report
