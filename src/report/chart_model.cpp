/*
 * Reads a chart node's font, category field, title and series children into a View; a child that
 * is not a series or a kind that is unknown is logged, and reading goes on.
 */
#include "report/chart_model.h"

#include "report/model_attributes.h"
#include "report/scalars.h"

namespace report::detail {
namespace {

SeriesKind seriesKind(const std::string& text, const std::string& owner, Log& log) {
  // An empty kind or Bar in any case gives a bar series, and Line in any case gives a line series;
  // anything else warns and is drawn as bars.
  if (text.empty() || equalsIgnoreCase(text, "Bar")) return SeriesKind::Bar;
  if (equalsIgnoreCase(text, "Line")) return SeriesKind::Line;
  log.warn(owner + ": series kind " + text + " is not Bar or Line; drawn as bars");
  return SeriesKind::Bar;
}

}  // namespace

void readChart(const Node& node, View& v, Log& log) {
  // Charts are written with their own Font.* and no ParentFont: those apply unless the file
  // says ParentFont is True.
  if (!node.has("ParentFont")) v.font = overlayFont(node, "Font.", v.font);
  v.categoryField = node.get("CategoryField");
  v.title = node.get("Title");
  for (const Node& child : node.children) {
    if (child.className != "TfrxChartSeries") {
      log.warn(v.name + ": " + child.className + " " + child.get("Name") + " is not a chart series; skipped");
      continue;
    }
    ChartSeries s;
    s.name = child.get("Name");
    s.valueField = child.get("ValueField");
    // A series without a Legend shows its name in the legend.
    s.legend = child.get("Legend", s.name);
    s.kind = seriesKind(child.get("Kind"), v.name + "." + s.name, log);
    // The empty default lets a series without a colour fall back to a palette colour during
    // layout.
    s.color = parseColor(child.get("Color"), std::nullopt, false);
    v.series.push_back(std::move(s));
  }
}

}  // namespace report::detail
