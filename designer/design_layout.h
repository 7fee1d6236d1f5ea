// designer/design_layout.h — where the page view draws a template page: the paper, the
// printable area and the bands stacked in the order the engine prints them, each under a
// caption strip, with their objects. Coordinates are template px (96 dpi) on the sheet,
// origin at the paper's top-left corner.
#pragma once
#include <string>
#include <vector>

#include "report/model.h"

namespace formwright {

constexpr double kCaptionHeight = 18;  // px of the strip above each band

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  // Lines have no area: they are hit within `slack` px.
  bool contains(double px, double py, double slack = 0) const;
};

struct BandBox {
  const report::Band* band;
  Rect caption, area;
};

struct ViewBox {
  const report::View* view;
  const report::Band* band;  // null for objects placed on the page itself
  Rect area;
};

struct PageLayout {
  Rect paper, printable;
  std::vector<BandBox> bands;  // in print order
  std::vector<ViewBox> views;  // in drawing order
  double sheetHeight = 0;      // the paper, grown when the bands need more room
};

PageLayout layoutPage(const report::Page& page);

// The bands of a page in the order the engine prints them: title and page header, column
// header, the data area by design Top (children right after their parent), summary, column
// footer, page footer, overlay.
std::vector<const report::Band*> printOrder(const report::Page& page);

// A design Top for a new band of `kind` that puts it right after `after` in the print order
// (or at the end of its area when `after` is null) without moving any other band.
double topForNewBand(const report::Page& page, const report::Band* after);

// Where the object at sheet point (x, y) belongs: the band whose area holds the point, or
// null. Caption strips count as the band below them.
const BandBox* bandAt(const PageLayout& layout, double x, double y);

// The text a caption strip shows: the band's kind in Spanish and its name.
std::string bandCaption(const report::Band& band);
std::string bandKindLabel(report::BandKind kind);

}  // namespace formwright
