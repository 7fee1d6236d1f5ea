// report/chart_drawing.h — a chart as layout leaves it for the PDF writer: boxes, strokes,
// point markers and texts in px from the chart's top-left corner. Everything the chart shows
// is decided here already; drawing only follows it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "report/model.h"
#include "report/text_engine.h"

namespace report {

struct ChartBox {
  TextBox box;
  std::uint32_t color = 0;  // 0xRRGGBB
};

struct ChartStroke {
  std::vector<std::pair<double, double>> points;  // an open polyline
  std::uint32_t color = 0;
  double width = 1;
};

struct ChartMarker {
  double x = 0, y = 0, radius = 2;
  std::uint32_t color = 0;
};

struct ChartText {
  std::string text;
  TextBox box;  // for a turned text, the box it covers on the page
  Font font;
  HAlign align = HAlign::Left;
  int rotation = 0;  // 0 or 90 (reading upwards)
};

// Drawn in member order: grid under the bars, lines and markers over them, texts last.
struct ChartDrawing {
  std::vector<ChartStroke> grid;
  std::vector<ChartBox> boxes;
  std::vector<ChartStroke> lines;
  std::vector<ChartMarker> markers;
  std::vector<ChartText> texts;
};

// How a chart text is measured and drawn: one line, vertically centred in its box.
inline View chartLabelStyle(const Font& font, HAlign align, int rotation) {
  View v;
  v.kind = ViewKind::Memo;
  v.font = font;
  v.hAlign = align;
  v.vAlign = VAlign::Center;
  v.wordWrap = false;
  v.lineSpacing = 0;
  v.gapX = v.gapY = 0;
  v.rotation = rotation;
  return v;
}

}  // namespace report
