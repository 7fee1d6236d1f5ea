// The built-in functions of expressions and scripts (FastScript's standard set, trimmed).
#include <cmath>
#include <functional>
#include <unordered_map>

#include "report/encoding.h"
#include "report/error.h"
#include "report/expression.h"
#include "report/format.h"
#include "report/node.h"

namespace report {
namespace {

using Args = std::vector<Value>;
using Function = std::function<Value(const Args&, Scope&)>;


// Encodes each code point as UTF-8, the reverse of utf8ToCodePoints, so the text helpers can work
// on characters and still return UTF-8.
std::string fromCodePoints(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) appendUtf8(out, cp);
  return out;
}

// Case mapping for ASCII and Latin-1 letters, which is what Spanish text needs.
std::string changeCase(std::string_view text, bool upper) {
  // Works on code points, so a two-byte 'é' is one letter: 0xE9 minus 0x20 gives 'É' (0xC9). 0xF7
  // and 0xD7 are the division and multiplication signs, which have no case. 0xFF is outside the
  // range and stays as it is.
  std::u32string cps = utf8ToCodePoints(text);
  for (char32_t& cp : cps) {
    if (upper && ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7))) cp -= 0x20;
    else if (!upper && ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7))) cp += 0x20;
  }
  return fromCodePoints(cps);
}

// Every byte up to the space counts as blank, including tab, CR and LF. Bytes from 0x80 up are
// kept, so a UTF-8 character is never cut in half.
std::string trim(std::string_view s, bool left, bool right) {
  std::size_t begin = 0, end = s.size();
  while (left && begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
  while (right && end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
  return std::string(s.substr(begin, end - begin));
}

// Checks only the minimum count; extra arguments are evaluated and then ignored.
void need(const Args& args, std::size_t count, const char* name) {
  if (args.size() < count) throw Error(std::string(name) + " needs " + std::to_string(count) + " arguments");
}

// std::nearbyint follows the current floating-point rounding mode. Under the default nearest-even
// mode, 2.5 rounds to 2 and 3.5 rounds to 4.
double roundHalfEven(double x) { return std::nearbyint(x); }

DateTime asDate(const Value& v) {
  if (const DateTime* d = v.get<DateTime>()) return *d;
  return {v.toDouble(), DateTime::Kind::DateTime};
}

// Always day/month/year, whatever the locale. Two-digit years fall in the 2000s, so "5/3/24" gives
// 5 March 2024. Month 1–12 and day 1–31 are the only checks here. sscanf stops after the year, so
// any text after it is ignored.
std::optional<DateTime> parseDate(const std::string& text) {
  int d = 0, m = 0, y = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d", &d, &m, &y) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  if (y < 100) y += 2000;
  return DateTime::fromDate(y, m, d);
}

// A comma is turned into a dot, so "1,5" and "1.5" both pass. The whole trimmed text must be
// consumed by strtod, and an empty text fails.
bool validFloat(const std::string& text) {
  std::string s = trim(text, true, true);
  for (char& c : s) if (c == ',') c = '.';
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}

// Built once, on the first call. Keys are lower-case because callBuiltin lower-cases the called
// name. The names passed to need are only used in error messages.
const std::unordered_map<std::string, Function>& table() {
  static const std::unordered_map<std::string, Function> functions = {
      {"inttostr", [](const Args& a, Scope&) -> Value { need(a, 1, "IntToStr"); return std::to_string(a[0].toInteger()); }},
      {"floattostr", [](const Args& a, Scope& s) -> Value { need(a, 1, "FloatToStr"); return floatToStr(a[0].toDouble(), s.locale()); }},
      {"vartostr", [](const Args& a, Scope& s) -> Value { need(a, 1, "VarToStr"); return a[0].toText(s.locale()); }},
      {"datetostr", [](const Args& a, Scope& s) -> Value { need(a, 1, "DateToStr"); return formatDateTime(s.locale().shortDateFormat, asDate(a[0]), s.locale()); }},
      {"timetostr", [](const Args& a, Scope& s) -> Value { need(a, 1, "TimeToStr"); return formatDateTime(s.locale().longTimeFormat, asDate(a[0]), s.locale()); }},
      {"datetimetostr", [](const Args& a, Scope& s) -> Value { need(a, 1, "DateTimeToStr"); return formatDateTime("c", asDate(a[0]), s.locale()); }},
      {"strtoint", [](const Args& a, Scope&) -> Value {
         need(a, 1, "StrToInt");
         // Reads the argument with a default Locale, not the scope's locale. Surrounding blanks
         // are trimmed, so " 42 " gives 42, while "42x" or an empty text throws.
         const std::string text = trim(a[0].toText(Locale{}), true, true);
         char* end = nullptr;
         const long long n = std::strtoll(text.c_str(), &end, 10);
         if (text.empty() || *end) throw Error("'" + text + "' is not a valid integer");
         return static_cast<std::int64_t>(n);
       }},
      {"strtofloat", [](const Args& a, Scope&) -> Value {
         need(a, 1, "StrToFloat");
         // validFloat decides whether the text is a number, and Value's own text rule then
         // converts it.
         const std::string text = a[0].toText(Locale{});
         if (!validFloat(text)) throw Error("'" + text + "' is not a valid number");
         return Value(text).toDouble();
       }},
      {"strtodate", [](const Args& a, Scope&) -> Value {
         need(a, 1, "StrToDate");
         const std::string text = a[0].toText(Locale{});
         // Uses the same fixed d/m/y reading as ValidDate, so the two always agree on which texts
         // are dates.
         if (auto d = parseDate(text)) return *d;
         throw Error("'" + text + "' is not a valid date");
       }},
      {"validint", [](const Args& a, Scope&) -> Value {
         // The same test as StrToInt, answered as a boolean instead of a thrown error.
         need(a, 1, "ValidInt");
         const std::string text = trim(a[0].toText(Locale{}), true, true);
         char* end = nullptr;
         std::strtoll(text.c_str(), &end, 10);
         return !text.empty() && !*end;
       }},
      {"validfloat", [](const Args& a, Scope&) -> Value { need(a, 1, "ValidFloat"); return validFloat(a[0].toText(Locale{})); }},
      {"validdate", [](const Args& a, Scope&) -> Value { need(a, 1, "ValidDate"); return parseDate(a[0].toText(Locale{})).has_value(); }},
      {"formatfloat", [](const Args& a, Scope& s) -> Value { need(a, 2, "FormatFloat"); return formatFloat(a[0].toText(s.locale()), a[1].toDouble(), s.locale()); }},
      {"formatdatetime", [](const Args& a, Scope& s) -> Value { need(a, 2, "FormatDateTime"); return formatDateTime(a[0].toText(s.locale()), asDate(a[1]), s.locale()); }},
      {"encodedate", [](const Args& a, Scope&) -> Value {
         // The year is limited to 1–9999 and the day to 1–31 for any month.
         need(a, 3, "EncodeDate");
         const std::int64_t y = a[0].toInteger(), m = a[1].toInteger(), d = a[2].toInteger();
         if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) throw Error("EncodeDate: not a valid date");
         return DateTime::fromDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
       }},
      {"encodetime", [](const Args& a, Scope&) -> Value {
         // Seconds may have a fraction. The negated range test also rejects NaN, which fails every
         // comparison.
         need(a, 3, "EncodeTime");
         const std::int64_t h = a[0].toInteger(), m = a[1].toInteger();
         const double s = a[2].toDouble();
         if (h < 0 || h > 23 || m < 0 || m > 59 || !(s >= 0 && s < 60)) throw Error("EncodeTime: not a valid time");
         return DateTime::fromTime(static_cast<int>(h), static_cast<int>(m), s);
       }},
      {"dayof", [](const Args& a, Scope&) -> Value { need(a, 1, "DayOf"); int y, m, d; asDate(a[0]).toDate(y, m, d); return d; }},
      {"monthof", [](const Args& a, Scope&) -> Value { need(a, 1, "MonthOf"); int y, m, d; asDate(a[0]).toDate(y, m, d); return m; }},
      {"yearof", [](const Args& a, Scope&) -> Value { need(a, 1, "YearOf"); int y, m, d; asDate(a[0]).toDate(y, m, d); return y; }},
      {"dayofweek", [](const Args& a, Scope&) -> Value { need(a, 1, "DayOfWeek"); return asDate(a[0]).dayOfWeek(); }},
      {"daysinmonth", [](const Args& a, Scope&) -> Value {
         // Counts the days between the first of this month and the first of the next. For February
         // 2024 that is 1 March minus 1 February, which is 29. December rolls over to January of
         // the following year.
         need(a, 1, "DaysInMonth");
         int y, m, d;
         asDate(a[0]).toDate(y, m, d);
         const int next = m == 12 ? 1 : m + 1;
         return static_cast<std::int64_t>(DateTime::fromDate(m == 12 ? y + 1 : y, next, 1).days - DateTime::fromDate(y, m, 1).days);
       }},
      {"length", [](const Args& a, Scope& s) -> Value { need(a, 1, "Length"); return static_cast<std::int64_t>(utf8ToCodePoints(a[0].toText(s.locale())).size()); }},
      {"copy", [](const Args& a, Scope& s) -> Value {
         // Positions are 1-based. A start below 1 is treated as 1, and a negative count as 0.
         // substr stops at the end of the text: Copy('abc', 2, 10) gives 'bc', and a start past
         // the end gives an empty text.
         need(a, 3, "Copy");
         const std::u32string text = utf8ToCodePoints(a[0].toText(s.locale()));
         const std::int64_t from = std::max<std::int64_t>(1, a[1].toInteger()) - 1;
         const std::int64_t count = std::max<std::int64_t>(0, a[2].toInteger());
         if (from >= static_cast<std::int64_t>(text.size())) return std::string();
         return fromCodePoints(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count)));
       }},
      {"pos", [](const Args& a, Scope& s) -> Value {
         // Returns the 1-based position counted in characters, or 0 when the needle is missing or
         // empty: Pos('b', 'abc') is 2.
         need(a, 2, "Pos");
         const std::u32string needle = utf8ToCodePoints(a[0].toText(s.locale()));
         const std::u32string haystack = utf8ToCodePoints(a[1].toText(s.locale()));
         const std::size_t at = needle.empty() ? std::u32string::npos : haystack.find(needle);
         return static_cast<std::int64_t>(at == std::u32string::npos ? 0 : at + 1);
       }},
      {"trim", [](const Args& a, Scope& s) -> Value { need(a, 1, "Trim"); return trim(a[0].toText(s.locale()), true, true); }},
      {"trimleft", [](const Args& a, Scope& s) -> Value { need(a, 1, "TrimLeft"); return trim(a[0].toText(s.locale()), true, false); }},
      {"trimright", [](const Args& a, Scope& s) -> Value { need(a, 1, "TrimRight"); return trim(a[0].toText(s.locale()), false, true); }},
      {"uppercase", [](const Args& a, Scope& s) -> Value { need(a, 1, "UpperCase"); return changeCase(a[0].toText(s.locale()), true); }},
      {"lowercase", [](const Args& a, Scope& s) -> Value { need(a, 1, "LowerCase"); return changeCase(a[0].toText(s.locale()), false); }},
      {"ansiuppercase", [](const Args& a, Scope& s) -> Value { need(a, 1, "AnsiUpperCase"); return changeCase(a[0].toText(s.locale()), true); }},
      {"ansilowercase", [](const Args& a, Scope& s) -> Value { need(a, 1, "AnsiLowerCase"); return changeCase(a[0].toText(s.locale()), false); }},
      {"namecase", [](const Args& a, Scope& s) -> Value {
         // Lower-cases the whole text, then capitalises the first character and each one after a
         // space, hyphen or dot: "JUAN-PÉREZ" becomes "Juan-Pérez".
         need(a, 1, "NameCase");
         std::string text = changeCase(a[0].toText(s.locale()), false);
         std::string out;
         bool start = true;
         for (const char32_t cp : utf8ToCodePoints(text)) {
           const std::string one = fromCodePoints(std::u32string(1, cp));
           out += start ? changeCase(one, true) : one;
           start = cp == ' ' || cp == '-' || cp == '.';
         }
         return out;
       }},
      {"comparetext", [](const Args& a, Scope& s) -> Value {
         need(a, 2, "CompareText");
         // Compares the lower-cased texts with std::string::compare and reduces the result to -1,
         // 0 or 1.
         const int c = toLower(a[0].toText(s.locale())).compare(toLower(a[1].toText(s.locale())));
         return static_cast<std::int64_t>(c < 0 ? -1 : c > 0);
       }},
      {"chr", [](const Args& a, Scope&) -> Value {
         // Accepts any code point from 0 to 0x10FFFF and returns it encoded as UTF-8: Chr(241)
         // gives 'ñ'.
         need(a, 1, "Chr");
         const std::int64_t code = a[0].toInteger();
         if (code < 0 || code > 0x10FFFF) throw Error("Chr: " + std::to_string(code) + " is no character");
         std::string out;
         appendUtf8(out, static_cast<std::uint32_t>(code));
         return out;
       }},
      {"ord", [](const Args& a, Scope& s) -> Value {
         // Booleans give 0 or 1. Otherwise the result is the first code point of the text,
         // Ord('ñ') is 241, and an empty text gives 0.
         need(a, 1, "Ord");
         if (a[0].isBool()) return static_cast<std::int64_t>(a[0].toBool());
         const std::u32string text = utf8ToCodePoints(a[0].toText(s.locale()));
         return static_cast<std::int64_t>(text.empty() ? 0 : text[0]);
       }},
      {"round", [](const Args& a, Scope&) -> Value { need(a, 1, "Round"); return integerFrom(roundHalfEven(a[0].toDouble())); }},
      {"trunc", [](const Args& a, Scope&) -> Value { need(a, 1, "Trunc"); return integerFrom(std::trunc(a[0].toDouble())); }},
      {"int", [](const Args& a, Scope&) -> Value { need(a, 1, "Int"); return std::trunc(a[0].toDouble()); }},
      {"frac", [](const Args& a, Scope&) -> Value { need(a, 1, "Frac"); const double x = a[0].toDouble(); return x - std::trunc(x); }},
      {"abs", [](const Args& a, Scope&) -> Value {
         // Values that are not integers go through fabs. Negation is done in unsigned arithmetic
         // because negating the smallest int64 as a signed value would overflow.
         need(a, 1, "Abs");
         if (!a[0].isInteger()) return std::fabs(a[0].toDouble());
         const std::int64_t n = a[0].toInteger();
         return n < 0 ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(n)) : n;  // the smallest stays itself
       }},
      {"sqrt", [](const Args& a, Scope&) -> Value { need(a, 1, "Sqrt"); return std::sqrt(a[0].toDouble()); }},
      {"varisnull", [](const Args& a, Scope&) -> Value { need(a, 1, "VarIsNull"); return a[0].isNull(); }},
  };
  return functions;
}

}  // namespace

// IIF, Format and Date/Time/Now are handled before the table because they need their arguments
// unevaluated or need the scope. An empty optional means no built-in has this name.
std::optional<Value> callBuiltin(const Expr& call, Scope& scope) {
  const std::string name = toLower(call.text);
  if (name == "iif") {
    if (call.args.size() != 3) throw Error("IIF needs 3 arguments");
    // Only the chosen branch is evaluated: the other may name a field that is not there.
    return evaluate(*call.args[evaluate(*call.args[0], scope).toBool() ? 1 : 2], scope);
  }
  // The second argument is either a set literal, whose items each become one argument, or any
  // other expression, which becomes the only argument.
  if (name == "format") {
    if (call.args.size() != 2) throw Error("Format needs a format and an argument list");
    std::vector<Value> args;
    if (call.args[1]->kind == Expr::Kind::Set)
      for (const auto& item : call.args[1]->args) args.push_back(evaluate(*item, scope));
    else
      args.push_back(evaluate(*call.args[1], scope));
    return formatText(evaluate(*call.args[0], scope).toText(scope.locale()), args, scope.locale());
  }
  // These three are looked up as names in the scope, using the spelling from the call, rather than
  // computed here.
  if (name == "date" || name == "time" || name == "now") return scope.name({call.text});
  const auto& functions = table();
  const auto found = functions.find(name);
  if (found == functions.end()) return std::nullopt;
  Args args;
  // Every argument is evaluated left to right before the function runs, so an error in any of them
  // is raised even if the function would not use it.
  for (const auto& arg : call.args) args.push_back(evaluate(*arg, scope));
  return found->second(args, scope);
}

}  // namespace report
