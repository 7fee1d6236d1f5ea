// report/chart_painter.h — draws a laid-out chart with cairo, in vector form, texts through
// the same pango settings that measured them.
#pragma once
#include "report/chart_drawing.h"

namespace report {

// Draws `drawing` with its origin at the current user-space origin of `cr`.
void paintChart(cairo_t* cr, TextEngine& text, const ChartDrawing& drawing);

}  // namespace report
