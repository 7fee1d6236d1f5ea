/*
 * Computes where the page view draws a page. printOrder sorts bands by a fixed rank per kind, then
 * by design Top, and puts each chain of child bands right after its parent. layoutPage stacks the
 * bands in that order down the printable area, each under a caption strip, and places objects
 * relative to their band or to the printable area. topForNewBand, bandAt and the caption texts
 * serve the view when bands are added, hit or labelled.
 */
#include "designer/design_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace formwright {
namespace {

using report::Band;
using report::BandKind;

// Ranks 0 to 7 give the vertical order. Title and page header swap according to titleBeforeHeader.
// All other kinds, including data, group, header, footer and child bands, share rank 3 and are
// ordered by Top.
int rank(const Band& band, bool titleBeforeHeader) {
  switch (band.kind) {
    case BandKind::ReportTitle: return titleBeforeHeader ? 0 : 1;
    case BandKind::PageHeader: return titleBeforeHeader ? 1 : 0;
    case BandKind::ColumnHeader: return 2;
    case BandKind::ReportSummary: return 4;
    case BandKind::ColumnFooter: return 5;
    case BandKind::PageFooter: return 6;
    case BandKind::Overlay: return 7;
    default: return 3;  // the data area, ordered by design Top
  }
}

const Band* byName(const report::Page& page, const std::string& name) {
  for (const Band& band : page.bands)
    if (!name.empty() && band.name == name) return &band;
  return nullptr;
}

void appendWithChildren(const report::Page& page, const Band* band, std::vector<const Band*>& out,
                        std::unordered_set<const Band*>& placed) {
  // The placed set ends a chain that loops. For example, if A names B and B names A, A and B are
  // each appended once. A band already placed from another chain is not repeated.
  while (band && placed.insert(band).second) {
    out.push_back(band);
    band = byName(page, band->child);
  }
}

}  // namespace

bool Rect::contains(double px, double py, double slack) const {
  // Negative sizes, as for lines drawn up or left, are normalised. For example, x 50 with width
  // -20 covers 30..50.
  const double left = std::min(x, right()), top = std::min(y, bottom());
  return px >= left - slack && px <= left + std::abs(width) + slack && py >= top - slack &&
         py <= top + std::abs(height) + slack;
}

std::vector<const Band*> printOrder(const report::Page& page) {
  std::unordered_set<std::string> namedAsChild;
  // Only Child-kind bands that some band names are kept out of the roots. Every other band starts
  // at its own rank.
  for (const Band& band : page.bands)
    if (!band.child.empty()) namedAsChild.insert(band.child);

  std::vector<const Band*> roots;
  for (const Band& band : page.bands)
    if (band.kind != BandKind::Child || !namedAsChild.contains(band.name)) roots.push_back(&band);
  // stable_sort keeps file order for bands with equal rank and equal Top.
  std::stable_sort(roots.begin(), roots.end(), [&](const Band* a, const Band* b) {
    const int ra = rank(*a, page.titleBeforeHeader), rb = rank(*b, page.titleBeforeHeader);
    return ra != rb ? ra < rb : a->top < b->top;
  });

  std::vector<const Band*> order;
  std::unordered_set<const Band*> placed;
  for (const Band* band : roots) appendWithChildren(page, band, order, placed);
  for (const Band& band : page.bands)  // children of a cycle or of a missing parent
    if (!placed.contains(&band)) appendWithChildren(page, &band, order, placed);
  return order;
}

PageLayout layoutPage(const report::Page& page) {
  PageLayout layout;
  const double mm = report::kPxPerMm;
  // Paper size and margins are in mm and are turned into template px with kPxPerMm.
  layout.paper = {0, 0, page.paperWidth * mm, page.paperHeight * mm};
  layout.printable = {page.leftMargin * mm, page.topMargin * mm,
                      (page.paperWidth - page.leftMargin - page.rightMargin) * mm,
                      (page.paperHeight - page.topMargin - page.bottomMargin) * mm};
  double y = layout.printable.y;
  for (const Band* band : printOrder(page)) {
    // Each band gets a caption strip as wide as the printable area, with its area right below. The
    // next band starts at that area's bottom, so design Top only orders bands and never positions
    // them. Example: printable top 38 and band height 100 give caption 38..56, area 56..156, and
    // the next caption at 156.
    BandBox box{band, {layout.printable.x, y, layout.printable.width, kCaptionHeight}, {}};
    box.area = {layout.printable.x + band->left, y + kCaptionHeight, band->width, band->height};
    y = box.area.bottom();
    layout.bands.push_back(box);
  }
  // Band objects are offset from their band's area. Page-level objects, listed afterwards, are
  // offset from the printable area's corner.
  for (const BandBox& box : layout.bands)
    for (const report::View& view : box.band->views)
      layout.views.push_back({&view, box.band,
                              {box.area.x + view.left, box.area.y + view.top, view.width, view.height}});
  for (const report::View& view : page.views)
    layout.views.push_back({&view, nullptr,
                            {layout.printable.x + view.left, layout.printable.y + view.top, view.width,
                             view.height}});
  // The sheet grows past the paper when the stacked captions and bands plus the bottom margin need
  // more height.
  layout.sheetHeight = std::max(layout.paper.height, y + page.bottomMargin * mm);
  return layout;
}

double topForNewBand(const report::Page& page, const Band* after) {
  double end = 0;
  // end is the lowest bottom of any band by design Top plus Height.
  for (const Band& band : page.bands) end = std::max(end, band.top + band.height);
  // With no band to follow, the new band goes 20 px below the lowest band, or at 0 on an empty
  // page.
  if (!after) return page.bands.empty() ? 0 : end + 20;
  const Band* next = nullptr;
  for (const Band& band : page.bands)
    if (band.top > after->top && (!next || band.top < next->top)) next = &band;
  if (!next) return after->top + after->height + 20;
  // Midway between the two, e.g. after at 100 and next at 180 give 140.
  return (after->top + next->top) / 2;
}

const BandBox* bandAt(const PageLayout& layout, double x, double y) {
  // The vertical hit runs from the caption top up to, but not including, the area bottom. The
  // horizontal hit spans caption and area with 1 px slack. The first match in print order wins.
  for (const BandBox& box : layout.bands)
    if (y >= box.caption.y && y < box.area.bottom() && x >= box.caption.x - 1 &&
        x <= std::max(box.caption.right(), box.area.right()) + 1)
      return &box;
  return nullptr;
}

std::string bandKindLabel(BandKind kind) {
  switch (kind) {
    case BandKind::ReportTitle: return "Título del informe";
    case BandKind::ReportSummary: return "Resumen del informe";
    case BandKind::PageHeader: return "Encabezado de página";
    case BandKind::PageFooter: return "Pie de página";
    case BandKind::Header: return "Encabezado";
    case BandKind::Footer: return "Pie";
    case BandKind::MasterData: return "Datos maestros";
    case BandKind::DetailData: return "Datos de detalle";
    case BandKind::SubdetailData: return "Datos de subdetalle";
    case BandKind::DataBand4:
    case BandKind::DataBand5:
    case BandKind::DataBand6: return "Datos de nivel inferior";
    case BandKind::GroupHeader: return "Encabezado de grupo";
    case BandKind::GroupFooter: return "Pie de grupo";
    case BandKind::Child: return "Banda hija";
    case BandKind::ColumnHeader: return "Encabezado de columna";
    case BandKind::ColumnFooter: return "Pie de columna";
    case BandKind::Overlay: return "Superposición";
  }
  // Reached only for a kind the switch does not list.
  return "Banda";
}

std::string bandCaption(const Band& band) {
  std::string caption = bandKindLabel(band.kind) + ": " + band.name;
  // Data bands show their dataset and group headers their condition, e.g. "Datos maestros:
  // MasterData1 (Maestro)".
  if (report::isDataBand(band.kind) && !band.dataSet.empty()) caption += " (" + band.dataSet + ")";
  if (band.kind == BandKind::GroupHeader && !band.condition.empty()) caption += " [" + band.condition + "]";
  return caption;
}

}  // namespace formwright
