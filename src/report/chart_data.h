// report/chart_data.h — the rows a chart shows: one category per dataset row, in row order,
// and each series' value in that row. Template and data are outside input, so whatever they
// hold ends in a value or a gap plus a warning, never in a failed print.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "report/dataset.h"
#include "report/locale.h"
#include "report/log.h"
#include "report/model.h"

namespace report {

// Values further from zero than this are left out: pesos never get there, and the scale's
// arithmetic stays finite for every value that remains.
constexpr double kMaxChartValue = 1e15;

struct ChartData {
  std::vector<std::string> categories;      // the category field's display text per row
  std::vector<std::vector<double>> values;  // per series, one per category; NaN is a gap
  std::size_t totalRows = 0;                // rows of the dataset, read or not
};

// The first `maxRows` rows of `rows` (null: the dataset is missing). A missing field, text
// that is not a number, NaN, infinity or a value beyond kMaxChartValue is a warning naming
// the chart; the value becomes a gap. A NULL value counts as 0, as it prints in a memo.
ChartData chartData(const View& chart, const Dataset* rows, std::size_t maxRows, const Locale& locale, Log& log);

}  // namespace report
