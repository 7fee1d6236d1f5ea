/*
 * Turns doubles into text the way Delphi's FloatToStr, FormatFloat and fixed-point formatting do.
 * Every path starts from toDecimal, which takes the 15 significant digits printf gives and keeps
 * them as a digit string plus a decimal point position. rounded cuts that string at a number of
 * decimals, rounding a half upward on the magnitude, and integerDigits and fractionDigits read the
 * two parts back out. formatFloat splits its format into positive, negative and zero sections and
 * parses each into a FloatPattern. applyPattern then renders the rounded digits with prefix,
 * suffix, grouping and padding, or goes through printf's %e for exponent patterns.
 */
#include "report/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "report/error.h"

namespace report {
namespace {

// |value| as decimal digits: value = 0.digits × 10^point.
struct Decimal {
  std::string digits;
  int point = 0;
};

Decimal toDecimal(double value) {
  char buffer[40];
  // %.14e gives one digit before the point and 14 after, so 15 significant digits; 1234.5 prints
  // as 1.23450000000000e+03.
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  Decimal d;
  for (const char* p = buffer; *p && *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  // The point is the printed exponent plus one, so 1234.5 ends as digits "12345" with point 4,
  // meaning 0.12345 × 10^4.
  d.point = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits == "0") d.point = 1;
  return d;
}

Decimal rounded(Decimal d, int decimals) {
  // keep counts the digits that survive: digits "12345", point 4, 0 decimals gives keep 4, and the
  // fifth digit '5' rounds up to "1235".
  const int keep = d.point + decimals;
  // A value smaller than a tenth of the last kept place rounds to zero; 0.0004 has point -3, so
  // with 0 decimals keep is -3.
  if (keep < 0) return {"0", 1};
  // Fewer digits than places to keep leaves nothing to round.
  if (keep >= static_cast<int>(d.digits.size())) return d;
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) ++d.digits[i];
    else {
      // Carry past the first digit: 0.6 with 0 decimals has keep 0, rounds up, and becomes "1"
      // with point 1.
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  // keep 0 without a carry, as with 0.4, empties the string, which means zero.
  if (d.digits.empty()) return {"0", 1};
  return d;
}

std::string integerDigits(const Decimal& d) {
  // A point at or below zero means no digit lies before the decimal point.
  if (d.point <= 0) return "0";
  std::string s = d.digits.substr(0, std::min<std::size_t>(d.point, d.digits.size()));
  // Pads with zeros when the point lies past the stored digits: "12" with point 4 is 1200.
  s.append(std::max(0, d.point - static_cast<int>(d.digits.size())), '0');
  const std::size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

std::string fractionDigits(const Decimal& d, int decimals) {
  std::string s;
  for (int i = 0; i < decimals; ++i) {
    const int index = d.point + i;
    // Indexes below zero give leading zeros: 0.005 is "5" with point -2, and 3 decimals read
    // indices -2..0 as "005".
    s += index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
  }
  return s;
}

bool isZero(const Decimal& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

std::string grouped(const std::string& digits, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit whose count of digits left, itself included, is a
    // multiple of three: "1234" becomes "1.234".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// Splits a FormatFloat format at unquoted ';'.
std::vector<std::string> sections(std::string_view format) {
  // Always at least one section, and quotes stay in each section so parsePattern still sees its
  // literals.
  std::vector<std::string> out(1);
  char quote = 0;
  for (char c : format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

struct FloatPattern {
  std::string prefix, suffix;
  int minInteger = 0, minDecimals = 0, maxDecimals = 0;
  bool thousands = false, scientific = false, exponentSign = false;
  int exponentDigits = 0;
};

FloatPattern parsePattern(std::string_view section) {
  FloatPattern p;
  // Literal text gathered before the first placeholder or point becomes the prefix; every literal
  // gathered after that ends in the suffix, even one between placeholders.
  bool seenDigit = false, afterPoint = false, inExponent = false;
  std::string pendingLiteral;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = section.find(c, i + 1);
      // An unclosed quote takes the rest of the section as literal text.
      pendingLiteral += std::string(section.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
      i = end == std::string_view::npos ? section.size() : end;
      continue;
    }
    // After an E+ or E- marker each '0' adds one required exponent digit.
    if (inExponent && c == '0') {
      ++p.exponentDigits;
      continue;
    }
    // 'E' counts as an exponent marker only when followed by '+' or '-'; '+' forces a plus sign on
    // positive exponents.
    if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
      p.scientific = inExponent = true;
      p.exponentSign = section[i + 1] == '+';
      ++i;
      continue;
    }
    if (c == '0' || c == '#') {
      if (!seenDigit) p.prefix += pendingLiteral, pendingLiteral.clear();
      seenDigit = true;
      if (afterPoint) {
        ++p.maxDecimals;
        // minDecimals ends at the last '0' after the point: "0.0#" requires 1 decimal and allows
        // 2.
        if (c == '0') p.minDecimals = p.maxDecimals;
      } else if (c == '0' || p.minInteger > 0) {
        // A '#' before any '0' adds nothing. Once a '0' has been seen, every later placeholder
        // adds a required digit, so "#0#" requires 2.
        ++p.minInteger;
      }
      continue;
    }
    if (c == '.' && !afterPoint) {
      if (!seenDigit) p.prefix += pendingLiteral, pendingLiteral.clear();
      seenDigit = afterPoint = true;
      continue;
    }
    if (c == ',' && !afterPoint) {
      // A ',' anywhere before the point turns grouping on.
      p.thousands = true;
      continue;
    }
    pendingLiteral += c;
  }
  (seenDigit ? p.suffix : p.prefix) += pendingLiteral;
  return p;
}

std::string applyPattern(const FloatPattern& p, double value, const Locale& locale) {
  std::string body;
  if (p.scientific) {
    const int precision = std::clamp(p.maxDecimals, 0, 30);  // a double has 17 digits; the buffer holds these
    char buffer[64];
    // The mantissa is printed from the magnitude; formatFloat adds any minus sign.
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, std::fabs(value));
    std::string text = buffer;
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    int exponent = std::atoi(text.c_str() + e + 1);
    if (const std::size_t dot = mantissa.find('.'); dot != std::string::npos) {
      std::size_t keep = mantissa.size();
      while (keep > dot + 1 + static_cast<std::size_t>(p.minDecimals) && mantissa[keep - 1] == '0') --keep;
      mantissa.resize(keep);
      if (mantissa.back() == '.') mantissa.pop_back();
      else mantissa.replace(dot, 1, locale.decimalSeparator);
    }
    std::string digits = std::to_string(std::abs(exponent));
    // Pads the exponent to the pattern's count of '0's, so exponent 3 with "E+00" becomes "03".
    if (static_cast<int>(digits.size()) < p.exponentDigits) digits.insert(0, p.exponentDigits - digits.size(), '0');
    body = mantissa + "E" + (exponent < 0 ? "-" : (p.exponentSign ? "+" : "")) + digits;
  } else {
    const Decimal d = rounded(toDecimal(value), p.maxDecimals);
    std::string integer = integerDigits(d);
    // A pattern with no required integer digit drops a lone zero, so "#.00" with 0.5 gives ",50"
    // under a comma locale.
    if (integer == "0" && p.minInteger == 0) integer.clear();
    if (static_cast<int>(integer.size()) < p.minInteger) integer.insert(0, p.minInteger - integer.size(), '0');
    std::string fraction = fractionDigits(d, p.maxDecimals);
    while (static_cast<int>(fraction.size()) > p.minDecimals && fraction.back() == '0') fraction.pop_back();
    body = p.thousands ? grouped(integer, locale.thousandSeparator) : integer;
    if (!fraction.empty()) body += locale.decimalSeparator + fraction;
  }
  return p.prefix + body + p.suffix;
}

// Exponent patterns test for zero at 15 decimals, others at their own decimals, so a value that
// prints as zero picks the zero section.
int countDecimals(const FloatPattern& p) { return p.scientific ? 15 : p.maxDecimals; }

}  // namespace

std::string formatFixed(double value, int decimals, bool thousands, const Locale& locale) {
  if (!std::isfinite(value)) return floatToStr(value, locale);
  const Decimal d = rounded(toDecimal(value), decimals);
  std::string integer = integerDigits(d);
  // The minus sign needs a nonzero rounded result, so -0.001 with 2 decimals gives "0.00" and not
  // "-0.00".
  std::string out = value < 0 && !isZero(d) ? "-" : "";
  out += thousands ? grouped(integer, locale.thousandSeparator) : integer;
  if (decimals > 0) out += locale.decimalSeparator + fractionDigits(d, decimals);
  return out;
}

std::string floatToStr(double value, const Locale& locale) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  const Decimal d = toDecimal(value);
  const std::string sign = value < 0 && !isZero(d) ? "-" : "";
  if (isZero(d)) return "0";
  // Exponent form from 1E15 upward and below 1E-5: 1e20 is "1" with point 21 and prints "1E20".
  if (d.point > 15 || d.point < -4) {
    std::string mantissa = d.digits.substr(0, 1);
    if (d.digits.size() > 1) mantissa += locale.decimalSeparator + d.digits.substr(1);
    return sign + mantissa + "E" + std::to_string(d.point - 1);
  }
  std::string out = sign + integerDigits(d);
  // Decimals are the stored digits past the point: "12345" with point 4 gives one decimal.
  const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
  if (decimals > 0) out += locale.decimalSeparator + fractionDigits(d, decimals);
  return out;
}

std::string formatFloat(std::string_view format, double value, const Locale& locale) {
  if (format.empty() || !std::isfinite(value)) return floatToStr(value, locale);
  const std::vector<std::string> parts = sections(format);
  FloatPattern positive = parsePattern(parts[0]);
  // The zero section applies when the value rounded to the positive pattern's decimals is zero,
  // and an empty third section is ignored.
  if (parts.size() >= 3 && !parts[2].empty() &&
      isZero(rounded(toDecimal(value), countDecimals(positive))))
    return applyPattern(parsePattern(parts[2]), 0, locale);
  if (value < 0 && parts.size() >= 2 && !parts[1].empty())
    return applyPattern(parsePattern(parts[1]), -value, locale);
  const std::string text = applyPattern(positive, value, locale);
  const bool negative = value < 0 && !isZero(rounded(toDecimal(value), countDecimals(positive)));
  return negative ? "-" + text : text;
}

}  // namespace report
