/*
 * Turns a chart's dataset into category labels and per-series values. chartData reads up to
 * maxRows rows. Each row gets a label from the category field, or its row number when that field
 * is missing. Each series reads that row's value from its own value field. Cells that are not
 * numbers or that exceed kMaxChartValue stay NaN, and each kind of gap is warned about once per
 * series with a count and first row. A missing dataset, field or rows gives a warning and an empty
 * or partial chart.
 */
#include "report/chart_data.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "report/encoding.h"

namespace report {
namespace {

std::optional<std::size_t> column(const Dataset& rows, const std::string& field) {
  for (std::size_t i = 0; i < rows.fields.size(); ++i)
    if (equalsIgnoreCase(rows.fields[i].name, field)) return i;
  return std::nullopt;
}

// "12", "-3.5" or "1234,56": a number written as text, nothing else.
std::optional<double> numberText(const std::string& text) {
  // Spaces are dropped and a comma becomes a decimal point: "1 234,56" reads as 1234.56, while
  // "1,234.5" becomes "1.234.5" and is rejected.
  std::string plain;
  for (char c : text)
    if (c != ' ') plain += c == ',' ? '.' : c;
  double value = 0;
  const char* end = plain.data() + plain.size();
  const auto [stop, error] = std::from_chars(plain.data(), end, value);
  // The whole text must parse: "12 kg" becomes "12kg", which stops at the k and gives no number.
  if (plain.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// What a value field held that the chart cannot draw, told once per series.
struct Gaps {
  std::size_t count = 0, firstRow = 0;
  void add(std::size_t row) {
    // Every gap is counted, but only the first row is kept for the warning.
    if (count++ == 0) firstRow = row;
  }
};

std::optional<double> amount(const Value* cell) {
  if (!cell) return std::nullopt;
  // A null cell draws as zero rather than counting as a gap; a cell missing from a short row is a
  // gap.
  if (cell->isNull()) return 0.0;
  if (cell->isNumber() || cell->isBool()) return cell->toDouble();
  if (const std::string* text = cell->get<std::string>()) return numberText(*text);
  return std::nullopt;
}

void warnGaps(const View& chart, const ChartSeries& series, const Gaps& gaps, std::string_view what, Log& log) {
  if (gaps.count == 0) return;
  log.warn(chart.name + ": " + std::to_string(gaps.count) + " value(s) of " + series.valueField + " in " +
           chart.dataSet + " " + std::string(what) + " (first in row " + std::to_string(gaps.firstRow + 1) +
           "); left out");
}

void readSeries(const View& chart, const ChartSeries& series, const Dataset& rows, std::size_t index,
                std::vector<double>& values, Log& log) {
  Gaps text, outOfRange;
  // values.size() is the shown row count set by the caller, so rows past maxRows are never read.
  for (std::size_t row = 0; row < values.size(); ++row) {
    const std::vector<Value>& cells = rows.rows[row];
    const std::optional<double> number = amount(index < cells.size() ? &cells[index] : nullptr);
    if (!number) text.add(row);
    else if (!std::isfinite(*number) || std::abs(*number) > kMaxChartValue) outOfRange.add(row);
    else values[row] = *number;
  }
  warnGaps(chart, series, text, "are not numbers", log);
  warnGaps(chart, series, outOfRange, "are not finite amounts", log);
}

std::optional<std::size_t> field(const View& chart, const Dataset& rows, const std::string& name,
                                 const std::string& use, Log& log) {
  if (auto index = column(rows, name)) return index;
  log.warn(chart.name + ": dataset " + chart.dataSet + " has no field " + (name.empty() ? "(none)" : name) +
           " for " + use);
  return std::nullopt;
}

std::string categoryText(const std::vector<Value>& cells, std::optional<std::size_t> index, std::size_t row,
                         const Locale& locale) {
  // Without a category field, labels are row numbers counted from 1.
  if (!index) return std::to_string(row + 1);
  if (*index >= cells.size() || cells[*index].isNull()) return {};
  // Text a screen handed in with stray bytes would stop the PDF: read it as the engine reads templates.
  return decodeAnsiOrUtf8(cells[*index].toText(locale));
}

}  // namespace

ChartData chartData(const View& chart, const Dataset* rows, std::size_t maxRows, const Locale& locale, Log& log) {
  ChartData data;
  data.values.resize(chart.series.size());
  if (!rows) {
    log.warn(chart.name + ": " + (chart.dataSet.empty() ? "no dataset is named" : "dataset " + chart.dataSet + " is not open") +
             "; the chart is drawn empty");
    return data;
  }
  data.totalRows = rows->rows.size();
  if (data.totalRows == 0) log.warn(chart.name + ": dataset " + chart.dataSet + " has no rows; the chart is drawn empty");
  // totalRows keeps the full count even when the rows shown are capped at maxRows.
  const std::size_t shown = std::min(maxRows, rows->rows.size());
  const std::optional<std::size_t> category = field(chart, *rows, chart.categoryField, "its categories", log);
  data.categories.reserve(shown);
  for (std::size_t row = 0; row < shown; ++row)
    data.categories.push_back(categoryText(rows->rows[row], category, row, locale));
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const ChartSeries& series = chart.series[s];
    // NaN marks every row readSeries leaves unset, and all rows when the series' field is missing.
    data.values[s].assign(shown, NAN);
    if (auto index = field(chart, *rows, series.valueField, "series " + series.name, log))
      readSeries(chart, series, *rows, *index, data.values[s], log);
  }
  return data;
}

}  // namespace report
