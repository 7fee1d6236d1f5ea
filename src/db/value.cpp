/*
 * Gives each kind of Value its text and numeric readings. text() dispatches through an Overload
 * visitor, dates and times take the server's text forms, and integer() and number() read null,
 * blobs and dates as 0.
 */
#include "db/value.h"

#include <fmt/format.h>

#include <cstdlib>

namespace db {

std::string toText(const Date& d) { return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day); }

std::string toText(const Time& t) {
  // Time{true, 30, 5, 0} prints "-30:05:00"; hours are not held to two digits.
  return fmt::format("{}{:02}:{:02}:{:02}", t.negative ? "-" : "", t.hours, t.minutes, t.seconds);
}

// The microsecond field is not written.
std::string toText(const DateTime& dt) {
  return fmt::format("{} {:02}:{:02}:{:02}", toText(dt.date), dt.hour, dt.minute, dt.second);
}

namespace {
template <class... F> struct Overload : F... { using F::operator()...; };
template <class... F> Overload(F...) -> Overload<F...>;
}  // namespace

// The generic last lambda only catches Date, Time and DateTime, since the non-template overloads
// win for the others.
std::string Value::text() const {
  return std::visit(Overload{[](const Null&) { return std::string(); },
                             [](std::int64_t v) { return std::to_string(v); },
                             [](double v) { return fmt::format("{}", v); },
                             [](const std::string& v) { return v; },
                             [](const Blob& v) { return v.bytes; },
                             [](const auto& v) { return toText(v); }},
                    v_);
}

double Value::number() const {
  if (auto* i = get<std::int64_t>()) return static_cast<double>(*i);
  if (auto* d = get<double>()) return *d;
  // strtod reads a leading number, so "12.5 kg" gives 12.5 and "abc" gives 0.
  if (auto* s = get<std::string>()) return std::strtod(s->c_str(), nullptr);
  return 0;
}

std::int64_t Value::integer() const {
  if (auto* i = get<std::int64_t>()) return *i;
  // A double is truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* d = get<double>()) return static_cast<std::int64_t>(*d);
  if (auto* s = get<std::string>()) return std::strtoll(s->c_str(), nullptr, 10);
  return 0;
}

}  // namespace db
