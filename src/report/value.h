// report/value.h — a value in expressions, fields and variables: Null, Boolean, Integer,
// Float, String (UTF-8), date-time (Delphi days since 1899-12-30, tagged date/time/both) or
// Bytes (a BLOB, shared so rows copy it cheaply).
//
//   report::Value total = 1234.5;
//   report::Value fecha = report::DateTime::fromDate(2024, 3, 9);
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace report {

struct Locale;

struct DateTime {
  enum class Kind { Date, Time, DateTime };
  double days = 0;
  Kind kind = Kind::DateTime;

  static DateTime fromDate(int year, int month, int day);
  static DateTime fromParts(int year, int month, int day, int hour, int minute, double second);
  static DateTime fromTime(int hour, int minute, double second);
  void toDate(int& year, int& month, int& day) const;
  void toTime(int& hour, int& minute, int& second, int& millisecond) const;
  int dayOfWeek() const;  // 1 Sunday .. 7 Saturday, as Delphi
  bool operator==(const DateTime&) const = default;
};

struct Bytes {
  std::shared_ptr<const std::string> data;
  bool operator==(const Bytes& other) const;
};

class Value {
public:
  using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string, DateTime, Bytes>;

  Value() = default;
  Value(bool v) : v_(v) {}
  Value(int v) : v_(std::int64_t{v}) {}
  Value(std::int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(DateTime v) : v_(v) {}
  Value(Bytes v) : v_(std::move(v)) {}

  bool isNull() const { return v_.index() == 0; }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isFloat() const { return std::holds_alternative<double>(v_); }
  bool isNumber() const { return isInteger() || isFloat(); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isDateTime() const { return std::holds_alternative<DateTime>(v_); }
  bool isBytes() const { return std::holds_alternative<Bytes>(v_); }
  template <class T> const T* get() const { return std::get_if<T>(&v_); }
  const Variant& variant() const { return v_; }

  // Variant conversions: Null reads as 0 / "" / False; text that is not a number reads as 0.
  double toDouble() const;
  std::int64_t toInteger() const;  // throws report::Error for NaN, infinity or beyond Int64
  bool toBool() const;
  // VarToStr: floats with the locale's decimal separator, dates as the short date format.
  std::string toText(const Locale& locale) const;

  bool operator==(const Value&) const = default;

private:
  Variant v_;
};

// A whole number as an Int64; throws report::Error for NaN, infinity or beyond Int64.
std::int64_t integerFrom(double whole);

}  // namespace report
