// db/value.h — one SQL value: null, integer, double, text, bytes, date, time or date-time.
//
//   db::Value v = 12.5;               // binds as DOUBLE
//   db::Value b = db::Blob{bytes};    // binds as binary, never converted
//   if (v.isNull()) ...
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace db {

struct Blob {
  std::string bytes;
  bool operator==(const Blob&) const = default;
};
struct Date {
  int year = 0, month = 0, day = 0;
  bool operator==(const Date&) const = default;
};
struct Time {  // a TIME column may exceed 24 hours or be negative
  bool negative = false;
  int hours = 0, minutes = 0, seconds = 0;
  bool operator==(const Time&) const = default;
};
struct DateTime {
  Date date;
  int hour = 0, minute = 0, second = 0, microsecond = 0;
  bool operator==(const DateTime&) const = default;
};
struct Null {
  bool operator==(const Null&) const = default;
};

class Value {
public:
  using Variant = std::variant<Null, std::int64_t, double, std::string, Blob, Date, Time, DateTime>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : v_(std::int64_t{v}) {}
  Value(unsigned v) : v_(std::int64_t{v}) {}
  Value(long v) : v_(std::int64_t{v}) {}
  Value(long long v) : v_(std::int64_t{v}) {}
  Value(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
  Value(bool v) : v_(std::int64_t{v ? 1 : 0}) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(Blob v) : v_(std::move(v)) {}
  Value(Date v) : v_(v) {}
  Value(Time v) : v_(v) {}
  Value(DateTime v) : v_(v) {}

  bool isNull() const { return std::holds_alternative<Null>(v_); }
  const Variant& variant() const { return v_; }
  template <class T> const T* get() const { return std::get_if<T>(&v_); }

  // Conversions used by screens: null reads as "" / 0. Text that is not a number reads as 0,
  // as the database itself would convert it.
  std::string text() const;
  std::int64_t integer() const;
  double number() const;

  bool operator==(const Value&) const = default;

private:
  Variant v_;
};

// "yyyy-mm-dd", "hh:mm:ss", "yyyy-mm-dd hh:mm:ss" — the server's own text forms.
std::string toText(const Date& d);
std::string toText(const Time& t);
std::string toText(const DateTime& dt);

}  // namespace db
