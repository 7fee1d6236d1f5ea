/*
 * Converts dates to and from dd/MM/yyyy text and implements a date box widget whose only state is
 * that text. parseDate accepts nothing but exact ten-character input with slashes at offsets 2 and
 * 5 and digits elsewhere, then lets year_month_day::ok reject impossible dates. The widget writes
 * its text under "text" when kText is requested, and takeValue reads the browser's value as a
 * string, which checkValue demands.
 */
#include "ui/date_box.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ui {

std::string formatDate(std::chrono::year_month_day date) {
  // Day and month are zero-padded to two digits and the year to four, so day 5 is written as "05".
  return fmt::format("{:02}/{:02}/{:04}", static_cast<unsigned>(date.day()),
                     static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
}

std::optional<std::chrono::year_month_day> parseDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  // Returns -1 on any non-digit, which no run of digits can produce, so one sign test covers every
  // field.
  auto digits = [&](std::size_t from, std::size_t count) -> int {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  int day = digits(0, 2), month = digits(3, 2), year = digits(6, 4);
  if (day < 0 || month < 0 || year < 0) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(year),
                                   std::chrono::month(static_cast<unsigned>(month)),
                                   std::chrono::day(static_cast<unsigned>(day))};
  // ok() rejects month 13, day 00, day 31 in a thirty-day month and 29 February outside leap
  // years.
  if (!date.ok()) return std::nullopt;
  return date;
}

DateBox::DateBox(Container& parent, std::string name)
    : Widget(parent, std::move(name), "date") {}

void DateBox::setText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  changed(kText);
}

void DateBox::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kText) out["text"] = text_;
}

bool DateBox::checkValue(const nlohmann::json& value) const {
  // Only the length is checked, so half-typed text is kept and date() answers nullopt until it
  // parses.
  return value.is_string() && value.get_ref<const std::string&>().size() <= 10;
}

void DateBox::takeValue(const nlohmann::json& value) { text_ = value.get<std::string>(); }

}  // namespace ui
