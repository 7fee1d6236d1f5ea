// report/chart_layout.h — where every part of a chart goes: title, legend, value axis with
// rounded "#,##0" ticks, category labels (thinned or turned so they never overlap), bars side
// by side per category, lines with point markers, and a thin frame.
//
//   ChartDrawing drawing = layoutChart(chart, rows, run.text(), run.locale(), run.log());
//
// The value axis runs from min(0, smallest) to max(0, largest). Categories narrower than a
// few px do not fit: the first ones that do are drawn and the chart says how many it shows.
// Every fault of the data or the template is a warning and a (possibly empty) drawing.
#pragma once
#include "report/chart_drawing.h"
#include "report/dataset.h"
#include "report/locale.h"
#include "report/log.h"

namespace report {

// `chart` has its final geometry, with a finite width and height above zero; `rows` is its
// dataset, null when it is missing.
ChartDrawing layoutChart(const View& chart, const Dataset* rows, TextEngine& text, const Locale& locale, Log& log);

// True when a chart of this size can be laid out at all.
bool chartSizeUsable(const View& chart);

}  // namespace report
