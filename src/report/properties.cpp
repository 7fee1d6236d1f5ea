/*
 * Maps the report model's pages, bands and objects to names, and reads or writes their scripted
 * properties by dotted path. componentsOf indexes every named component by lower-case name.
 * getProperty and setProperty take such a Component and a path whose first element is the object's
 * name, join the rest into one lower-case key, and resolve that key through geometry(), which
 * points at the fields of whichever of view, band or page the component holds. Colours cross this
 * boundary as integer TColor values: toTColor converts them on the way out and colorFromTColor on
 * the way in.
 */
#include "report/properties.h"

#include <cmath>

#include "report/error.h"
#include "report/locale.h"
#include "report/node.h"

namespace report {
namespace {


// Lower-cases the path elements from index from onward and joins them with dots:
// {"Memo1","Font","Color"} from 1 gives "font.color".
std::string join(const std::vector<std::string>& path, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < path.size(); ++i) out += (out.empty() ? "" : ".") + toLower(path[i]);
  return out;
}

// TColor from a colour, and back.
std::int64_t toTColor(const Color& color) {
  // An empty colour becomes 0x1FFFFFFF, the value colorFromTColor turns back into no colour.
  if (!color) return 0x1FFFFFFF;
  const std::uint32_t c = *color;
  // Swaps the low and high bytes: 0x112233 becomes 0x332211.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Pointers into one component's common fields. The position fields and frame are null for a page,
// so each caller that uses them checks them before dereferencing.
struct Geometry {
  double *left, *top, *width, *height;
  bool* visible;
  Font* font;
  Frame* frame;
  Color* fill;
};

// The innermost part wins: a view inside a band yields the view's fields, a band the band's, and
// otherwise the page's.
Geometry geometry(Component& c) {
  if (c.view) return {&c.view->left, &c.view->top, &c.view->width, &c.view->height, &c.view->visible,
                      &c.view->font, &c.view->frame, &c.view->fill};
  if (c.band) return {&c.band->left, &c.band->top, &c.band->width, &c.band->height, &c.band->visible,
                      &c.band->font, &c.band->frame, &c.band->fill};
  return {nullptr, nullptr, nullptr, nullptr, &c.page->visible, &c.page->font, nullptr, &c.page->fill};
}

// Paper size and margins, in mm.
double* pageLength(Page& page, const std::string& property) {
  // Used only for a page itself. It returns null for any other key, so the caller can fall through
  // to later checks.
  if (property == "paperheight") return &page.paperHeight;
  if (property == "paperwidth") return &page.paperWidth;
  if (property == "leftmargin") return &page.leftMargin;
  if (property == "rightmargin") return &page.rightMargin;
  if (property == "topmargin") return &page.topMargin;
  if (property == "bottommargin") return &page.bottomMargin;
  return nullptr;
}

}  // namespace

std::unordered_map<std::string, Component> componentsOf(Report& report) {
  std::unordered_map<std::string, Component> all;
  for (Page& page : report.pages) {
    // Later entries overwrite earlier ones with the same lower-case name, in the order page, page
    // views, bands, band views.
    all[toLower(page.name)] = {&page, nullptr, nullptr};
    for (View& view : page.views) all[toLower(view.name)] = {&page, nullptr, &view};
    for (Band& band : page.bands) {
      all[toLower(band.name)] = {&page, &band, nullptr};
      for (View& view : band.views) all[toLower(view.name)] = {&page, &band, &view};
    }
  }
  // Unnamed components all land under the empty key, which is dropped here.
  all.erase("");
  return all;
}

std::optional<Value> getProperty(const Component& constant, const std::vector<std::string>& path) {
  // A copy is needed because geometry takes a non-const Component; the pointers it returns are
  // only read here.
  Component c = constant;
  Geometry g = geometry(c);
  const std::string p = join(path, 1);
  if (p == "visible") return *g.visible;
  if (p == "name") return c.view ? c.view->name : c.band ? c.band->name : c.page->name;
  if (g.left && p == "left") return *g.left;
  if (g.top && p == "top") return *g.top;
  if (g.width && p == "width") return *g.width;
  if (g.height && p == "height") return *g.height;
  if (p == "font.color") return toTColor(g.font->color);
  if (p == "font.style") return static_cast<std::int64_t>(g.font->style);
  if (p == "font.height") return g.font->height;
  // Size is derived from height with the sign flipped: height -16 gives round(16 * 72 / 96) = 12.
  if (p == "font.size") return std::round(-g.font->height * 72.0 / 96.0);
  if (p == "font.name") return g.font->name;
  // Both names read the same fill colour.
  if (p == "color" || p == "fill.backcolor") return toTColor(*g.fill);
  if (g.frame && p == "frame.typ") return static_cast<std::int64_t>(g.frame->typ);
  if (c.page && !c.band && !c.view)
    if (double* mm = pageLength(*c.page, p)) return *mm;
  if (c.band && !c.view) {
    if (p == "startnewpage") return c.band->startNewPage;
    if (p == "stretched") return c.band->stretched;
  }
  if (c.view && (p == "text" || p == "memo.text")) return c.view->text;
  if (c.view && p == "datafield") return c.view->dataField;
  // nullopt lets the caller report the property as unknown.
  return std::nullopt;
}

void setProperty(Component& c, const std::vector<std::string>& path, const Value& value) {
  Geometry g = geometry(c);
  const std::string p = join(path, 1);
  // The message uses the object name as written, not lower-cased.
  auto unknown = [&] { return Error(path[0] + " has no settable property " + join(path, 1)); };
  if (p == "visible") *g.visible = value.toBool();
  else if (g.left && p == "left") *g.left = value.toDouble();
  else if (g.top && p == "top") *g.top = value.toDouble();
  else if (g.width && p == "width") *g.width = value.toDouble();
  else if (g.height && p == "height") *g.height = value.toDouble();
  else if (p == "font.color") g.font->color = colorFromTColor(value.toInteger(), true);
  else if (p == "font.style") g.font->style = static_cast<int>(value.toInteger());
  else if (p == "font.height") g.font->height = value.toDouble();
  else if (p == "font.size") g.font->height = -std::round(value.toDouble() * 96.0 / 72.0);
  else if (p == "font.name") g.font->name = value.toText(Locale{});
  else if (p == "color" || p == "fill.backcolor") *g.fill = colorFromTColor(value.toInteger(), false);
  else if (g.frame && p == "frame.typ") g.frame->typ = static_cast<int>(value.toInteger());
  else if (double* mm = c.page && !c.band && !c.view ? pageLength(*c.page, p) : nullptr) *mm = value.toDouble();
  else if (c.band && !c.view && p == "startnewpage") c.band->startNewPage = value.toBool();
  else if (c.band && !c.view && p == "stretched") c.band->stretched = value.toBool();
  else if (c.view && (p == "text" || p == "memo.text")) c.view->text = value.toText(Locale{});
  else throw unknown();
}

}  // namespace report
