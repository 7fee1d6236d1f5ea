// report/chart_model.h — reading a chart object and its series from the template. Internal
// to the model builder.
#pragma once
#include "report/log.h"
#include "report/model.h"
#include "report/node.h"

namespace report::detail {

// Fills the chart part of `v` from a TfrxChartView node, and its font from the node's Font.*
// unless ParentFont is given. An unknown series kind or a child that is not a series is a
// warning, and the rest of the chart still reads.
void readChart(const Node& node, View& v, Log& log);

}  // namespace report::detail
