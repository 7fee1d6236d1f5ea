/*
 * Paints a ChartDrawing onto a cairo context in layer order: grid strokes, filled bar boxes, line
 * strokes, round markers, then texts. The texts go through the text engine with the same label
 * style that layout measured them with. All changes to the context sit between a save and a
 * restore.
 */
#include "report/chart_painter.h"

#include <cairo.h>

#include <cmath>

namespace report {
namespace {

void setColor(cairo_t* cr, std::uint32_t rgb) {
  // Splits 0xRRGGBB into three channels scaled to 0..1, so 0x808080 gives 128/255 for each.
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void stroke(cairo_t* cr, const ChartStroke& s) {
  // A stroke needs two points; shorter ones draw nothing.
  if (s.points.size() < 2) return;
  setColor(cr, s.color);
  cairo_set_line_width(cr, s.width);
  cairo_move_to(cr, s.points.front().first, s.points.front().second);
  for (std::size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr, s.points[i].first, s.points[i].second);
  cairo_stroke(cr);
}

}  // namespace

void paintChart(cairo_t* cr, TextEngine& text, const ChartDrawing& drawing) {
  cairo_save(cr);
  // Clears any dash the caller left, and rounds joins so that polyline corners are rounded.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const ChartStroke& s : drawing.grid) stroke(cr, s);
  for (const ChartBox& b : drawing.boxes) {
    setColor(cr, b.color);
    cairo_rectangle(cr, b.box.x, b.box.y, b.box.width, b.box.height);
    cairo_fill(cr);
  }
  for (const ChartStroke& s : drawing.lines) stroke(cr, s);
  for (const ChartMarker& m : drawing.markers) {
    setColor(cr, m.color);
    // A new sub-path keeps cairo from joining the circle to an earlier current point; the fill
    // then clears the path for the next marker.
    cairo_new_sub_path(cr);
    cairo_arc(cr, m.x, m.y, m.radius, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  for (const ChartText& t : drawing.texts) text.draw(cr, chartLabelStyle(t.font, t.align, t.rotation), t.text, t.box);
  cairo_restore(cr);
}

}  // namespace report
