// ui/date_box.h — a date typed or picked as dd/MM/yyyy.
//
//   eDesde.setDate(std::chrono::year_month_day{...});
//   if (auto d = eDesde.date()) ...   // nullopt while the text is not a valid date
#pragma once
#include <chrono>
#include <optional>

#include "ui/widget.h"

namespace ui {

// "dd/MM/yyyy" of a date, and back (nullopt unless a real calendar date in that form).
std::string formatDate(std::chrono::year_month_day date);
std::optional<std::chrono::year_month_day> parseDate(std::string_view text);

class DateBox : public Widget {
 public:
  DateBox(Container& parent, std::string name);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  std::optional<std::chrono::year_month_day> date() const { return parseDate(text_); }
  void setDate(std::chrono::year_month_day date) { setText(formatDate(date)); }
  void clear() { setText({}); }

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkValue(const nlohmann::json& value) const override;
  void takeValue(const nlohmann::json& value) override;

 private:
  enum : std::uint32_t { kText = kOwnFirst };
  std::string text_;
};

}  // namespace ui
