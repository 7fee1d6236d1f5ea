// Delphi's Format: %[index:][-][width][.precision]type with d u x e f g n m s p.
#include <cmath>
#include <algorithm>
#include <cstdio>

#include "report/error.h"
#include "report/format.h"
#include "report/limits.h"

namespace report {
namespace {

struct Conversion {
  bool leftAlign = false;
  // -1 means the width or precision was not given.
  int width = -1, precision = -1;
  char type = 's';
};

int bounded(std::int64_t n) {
  if (n > kMaxFormatWidth) throw Error("Format: " + std::to_string(n) + " is over the width limit of " + std::to_string(kMaxFormatWidth));
  // Negative values, which can come from a '*' argument, become -1 and so mean not given.
  return static_cast<int>(std::max<std::int64_t>(n, -1));
}

int readNumber(std::string_view format, std::size_t& i, const std::vector<Value>& args, std::size_t& next) {
  // A '*' takes its number from the next argument and consumes that argument.
  if (i < format.size() && format[i] == '*') {
    ++i;
    if (next >= args.size()) throw Error("Format: missing argument for '*'");
    return bounded(args[next++].toInteger());
  }
  std::int64_t n = 0;
  bool any = false;
  while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
    // Accumulation clamps at one over the limit, so a long digit run cannot overflow and still
    // reaches the throw in bounded.
    n = std::min<std::int64_t>(n * 10 + (format[i++] - '0'), kMaxFormatWidth + 1);
    any = true;
  }
  // Returns -1 when no digits are present.
  return any ? bounded(n) : -1;
}

std::string money(double value, int decimals, const Locale& locale) {
  const std::string digits = formatFixed(std::fabs(value), decimals, true, locale);
  const std::string text = locale.currencyString + " " + digits;
  // Currency string, a space, then grouped digits; the minus sign appears only when a nonzero
  // digit shows.
  return value < 0 && digits.find_first_of("123456789") != std::string::npos ? "-" + text : text;
}

std::string scientific(double value, int precision, const Locale& locale) {
  char buffer[64];
  // Precision counts significant digits, so precision 3 gives printf %.2E, with two digits after
  // the point.
  std::snprintf(buffer, sizeof buffer, "%.*E", std::max(0, precision - 1), value);
  std::string text = buffer;
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, locale.decimalSeparator);
  return text;
}

std::string general(double value, int precision, const Locale& locale) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", precision, value);
  std::string text = buffer;
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, locale.decimalSeparator);
  return text;
}

std::string convert(const Conversion& conversion, const Value& arg, const Locale& locale) {
  // A float conversion of NaN or infinity prints through floatToStr as NAN, INF or -INF.
  if (std::string_view("fnmeg").find(conversion.type) != std::string_view::npos && !std::isfinite(arg.toDouble()))
    return floatToStr(arg.toDouble(), locale);
  switch (conversion.type) {
    case 'd': case 'u': {
      const std::int64_t n = arg.toInteger();
      // Negates through unsigned arithmetic, so the most negative int64 gets its magnitude without
      // overflow.
      const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
      std::string digits = std::to_string(magnitude);
      if (conversion.precision > static_cast<int>(digits.size())) digits.insert(0, conversion.precision - digits.size(), '0');
      return n < 0 ? "-" + digits : digits;
    }
    case 'x': {
      char buffer[32];
      // A negative integer prints as its 64-bit two's complement in hex.
      std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(arg.toInteger()));
      std::string digits = buffer;
      if (conversion.precision > static_cast<int>(digits.size())) digits.insert(0, conversion.precision - digits.size(), '0');
      return digits;
    }
    // f and n default to 2 decimals; n also groups thousands.
    case 'f': return formatFixed(arg.toDouble(), conversion.precision < 0 ? 2 : conversion.precision, false, locale);
    case 'n': return formatFixed(arg.toDouble(), conversion.precision < 0 ? 2 : conversion.precision, true, locale);
    // m defaults to the locale's currency decimals.
    case 'm': return money(arg.toDouble(), conversion.precision < 0 ? locale.currencyDecimals : conversion.precision, locale);
    case 'e': return scientific(arg.toDouble(), conversion.precision < 0 ? 15 : conversion.precision, locale);
    case 'g': return general(arg.toDouble(), conversion.precision < 0 ? 15 : conversion.precision, locale);
    case 's': {
      std::string text = arg.toText(locale);
      // Precision truncates the text to that many bytes.
      if (conversion.precision >= 0 && static_cast<int>(text.size()) > conversion.precision) text.resize(conversion.precision);
      return text;
    }
    case 'p': return "00000000";
    default: throw Error(std::string("Format: unknown conversion %") + conversion.type);
  }
}

}  // namespace

std::string formatText(std::string_view format, const std::vector<Value>& args, const Locale& locale) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (++i >= format.size()) throw Error("Format: '%' at the end of the format");
    if (format[i] == '%') {
      out += '%';
      continue;
    }
    Conversion conversion;
    std::size_t start = i;
    // A leading number followed by ':' is an argument index: "%1:s" takes args[1], and later
    // conversions continue from there.
    int number = readNumber(format, i, args, next);
    if (i < format.size() && format[i] == ':') {
      next = static_cast<std::size_t>(std::max(0, number));
      ++i;
    } else {
      // No ':' follows, so the scan goes back and the same characters are read again as width.
      i = start;
    }
    if (i < format.size() && format[i] == '-') conversion.leftAlign = true, ++i;
    conversion.width = readNumber(format, i, args, next);
    if (i < format.size() && format[i] == '.') {
      ++i;
      // A negative precision from a '*' argument counts as 0.
      conversion.precision = std::max(0, readNumber(format, i, args, next));
    }
    if (i >= format.size()) throw Error("Format: incomplete conversion");
    // The conversion letter is case-insensitive.
    conversion.type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    if (next >= args.size()) throw Error("Format: missing argument " + std::to_string(next));
    std::string text = convert(conversion, args[next++], locale);
    // Width pads with spaces, on the right when '-' was given and on the left otherwise.
    if (conversion.width > static_cast<int>(text.size())) {
      const std::string pad(conversion.width - text.size(), ' ');
      text = conversion.leftAlign ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace report
