/*
 * Renders a laid-out document to a PDF file through cairo. writePdf creates one PDF surface and
 * context. For each output page it sets that page's size, scales pixel coordinates to points and
 * passes every placed item to a single Painter. The Painter picks a drawing routine by the view's
 * kind; each routine fills, draws and frames the item's box using the shared helpers for colour,
 * dash pattern, edge strokes and background. The Painter keeps the page count for total-pages
 * marks and caches decoded pictures across pages, so one instance serves the whole document.
 */
#include "report/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "report/chart_painter.h"
#include "report/error.h"
#include "report/image.h"
#include "report/memo_box.h"

namespace report {
namespace {

// Layout works at 96 pixels per inch and PDF at 72 points per inch, so a 100 px wide box becomes
// 75 pt.
constexpr double kPointsPerPx = 0.75;
// Converts page sizes to points: an A4 width of 210 mm gives about 595.3 pt.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Splits a packed 0xRRGGBB value into three channels from 0 to 1; for example, 0xFF8000 gives red
// 1, green 128/255 and blue 0.
void setColor(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Dash lengths scale with the line width, with a floor of 1 so hairlines still show gaps. A 2-wide
// Dash gives 12 on and 4 off. Any style not listed here, Double included, clears the dash pattern
// and draws solid.
void setDash(cairo_t* cr, LineStyle style, double width) {
  const double w = std::max(width, 1.0);
  switch (style) {
    case LineStyle::Dash: { const double d[] = {6 * w, 2 * w}; cairo_set_dash(cr, d, 2, 0); break; }
    case LineStyle::Dot: { const double d[] = {w, w}; cairo_set_dash(cr, d, 2, 0); break; }
    case LineStyle::DashDot: { const double d[] = {6 * w, 2 * w, w, 2 * w}; cairo_set_dash(cr, d, 4, 0); break; }
    case LineStyle::DashDotDot: {
      const double d[] = {6 * w, 2 * w, w, 2 * w, w, 2 * w};
      cairo_set_dash(cr, d, 6, 0);
      break;
    }
    default: cairo_set_dash(cr, nullptr, 0, 0);
  }
}

// A frame without a colour draws nothing, so a missing colour hides the edge.
void strokeLine(cairo_t* cr, double x1, double y1, double x2, double y2, const Frame& f) {
  if (!f.color) return;
  setColor(cr, *f.color);
  setDash(cr, f.style, f.width);
  if (f.style == LineStyle::Double) {
    // Two thin lines a third of the width each, on both sides of the edge.
    const double dx = y2 - y1, dy = x1 - x2, length = std::hypot(dx, dy);
    // Offsets each of the two thin lines perpendicular to the edge by a third of the width. For a
    // horizontal edge from (0,0) to (10,0) with width 3, dx is 0 and dy is -10, so the lines run
    // at y = -1 and y = 1, each 1 wide. A zero-length edge gets no offset instead of a division by
    // zero.
    const double ox = length ? dx / length * f.width / 3 : 0, oy = length ? dy / length * f.width / 3 : 0;
    cairo_set_line_width(cr, f.width / 3);
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, x1 + side * ox, y1 + side * oy);
      cairo_line_to(cr, x2 + side * ox, y2 + side * oy);
      cairo_stroke(cr);
    }
    return;
  }
  cairo_set_line_width(cr, f.width);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

// The shadow goes down first so the fill covers its overlap. It is a strip of width s along the
// right side and a strip of height s along the bottom, both shifted by s, so the box looks lifted
// toward the top left.
void fillBox(cairo_t* cr, const View& v) {
  if (v.frame.dropShadow && v.frame.shadowColor) {
    setColor(cr, *v.frame.shadowColor);
    const double s = v.frame.shadowWidth;
    cairo_rectangle(cr, v.left + v.width, v.top + s, s, v.height);
    cairo_rectangle(cr, v.left + s, v.top + v.height, v.width, s);
    cairo_fill(cr);
  }
  if (!v.fill) return;
  setColor(cr, *v.fill);
  cairo_rectangle(cr, v.left, v.top, v.width, v.height);
  cairo_fill(cr);
}

// The frame type is a bit set: 1 left, 2 right, 4 top, 8 bottom, so 15 draws all four edges. Each
// edge is stroked on its own, which lets dashes restart at each corner.
void frameBox(cairo_t* cr, const View& v) {
  const Frame& f = v.frame;
  const double l = v.left, t = v.top, r = v.left + v.width, b = v.top + v.height;
  if (f.typ & 1) strokeLine(cr, l, t, l, b, f);
  if (f.typ & 2) strokeLine(cr, r, t, r, b, f);
  if (f.typ & 4) strokeLine(cr, l, t, r, t, f);
  if (f.typ & 8) strokeLine(cr, l, b, r, b, f);
}

// Replaces every occurrence of the total-pages mark with the page count. With 12 pages, a text
// such as "Page 3 of" followed by the mark comes out ending in 12.
std::string withTotalPages(const std::string& text, int total) {
  std::string out = text;
  const std::string number = std::to_string(total);
  for (std::size_t at = out.find(kTotalPagesMark); at != std::string::npos; at = out.find(kTotalPagesMark, at))
    out.replace(at, kTotalPagesMark.size(), number);
  return out;
}

// Draws one placed item at a time onto the shared context. It holds the page total and the picture
// limits taken from the budget, and it caches decoded images across all pages.
class Painter {
public:
  Painter(cairo_t* cr, TextEngine& text, Log& log, int totalPages, const PictureLimits& pictures)
      : cr_(cr), text_(text), log_(log), totalPages_(totalPages), pictures_(pictures) {}

  void draw(const Placed& p) {
    const View& v = p.view;
    switch (v.kind) {
      case ViewKind::Memo: memo(v); break;
      case ViewKind::Picture: picture(p); break;
      case ViewKind::Line: strokeLine(cr_, v.left, v.top, v.left + v.width, v.top + v.height, v.frame); break;
      case ViewKind::Shape: shape(v); break;
      case ViewKind::Barcode: barcode(p); break;
      case ViewKind::Barcode2D: matrix(p); break;
      case ViewKind::CheckBox: checkBox(v); break;
      case ViewKind::Chart: chart(p); break;
      case ViewKind::Unsupported: break;
    }
  }

private:
  cairo_t* cr_;
  TextEngine& text_;
  Log& log_;
  int totalPages_;
  PictureLimits pictures_;
  // Keyed by the address of a picture's byte string, so items sharing the same data are decoded
  // once. A failed decode is stored as null, so its warning is logged only once.
  std::unordered_map<const std::string*, std::shared_ptr<Image>> images_;

  // Fill, then text, then underlines, then frame. The clip exists only between save and restore,
  // so underlines and the frame are never cut by it.
  void memo(const View& v) {
    fillBox(cr_, v);
    if (!v.text.empty()) {
      cairo_save(cr_);
      if (v.clipped) {
        cairo_rectangle(cr_, v.left, v.top, v.width, v.height);
        cairo_clip(cr_);
      }
      const std::string text = v.text.find(kTotalPagesMark) == std::string::npos ? v.text : withTotalPages(v.text, totalPages_);
      text_.draw(cr_, v, text, textArea(v));
      cairo_restore(cr_);
    }
    if (v.underlines) underlines(v);
    frameBox(cr_, v);
  }

  // A rule under every text line, down to the memo's bottom, as on lined paper.
  void underlines(const View& v) {
    const TextBox area = textArea(v);
    // One line's pitch is the height of a single "0" plus the extra spacing. A NaN or non-positive
    // pitch returns early, because the loop below would otherwise never advance.
    const double step = text_.textHeight(v, "0", -1) + v.lineSpacing;
    if (!(step > 0)) return;
    // Starts half a spacing below the first line's text and stops at the box's bottom edge. The
    // 0.01 tolerance keeps a last rule whose position drifts slightly past the edge through float
    // accumulation.
    for (double y = area.y + step - v.lineSpacing / 2; y <= v.top + v.height + 0.01; y += step)
      strokeLine(cr_, v.left, y, v.left + v.width, y, v.frame);
  }

  // Returns null for absent or empty data and for data that failed to decode; the warning carries
  // the view's name.
  std::shared_ptr<Image> image(const Placed& p) {
    if (!p.image.data || p.image.data->empty()) return nullptr;
    auto [entry, added] = images_.try_emplace(p.image.data.get());
    if (added) {
      try {
        entry->second = decodeImage(*p.image.data, pictures_);
      } catch (const Error& e) {
        log_.warn(p.view.name + ": " + e.what());
      }
    }
    return entry->second;
  }

  void picture(const Placed& p) {
    const View& v = p.view;
    fillBox(cr_, v);
    if (auto img = image(p)) {
      double sx = 1, sy = 1;
      // Stretching fits the image to the box. Keeping the aspect ratio uses the smaller factor and
      // centres the image. A 200x100 image in a 100x100 box gets 0.5 on both axes, is drawn 100x50
      // and is placed 25 below the top.
      if (v.stretched) {
        sx = v.width / img->width();
        sy = v.height / img->height();
        if (v.keepAspectRatio) sx = sy = std::min(sx, sy);
      }
      const double w = img->width() * sx, h = img->height() * sy;
      const double x = v.center || (v.stretched && v.keepAspectRatio) ? v.left + (v.width - w) / 2 : v.left;
      const double y = v.center || (v.stretched && v.keepAspectRatio) ? v.top + (v.height - h) / 2 : v.top;
      cairo_save(cr_);
      // The clip cuts an unstretched image larger than its box at the box's edges.
      cairo_rectangle(cr_, v.left, v.top, v.width, v.height);
      cairo_clip(cr_);
      cairo_translate(cr_, x, y);
      cairo_scale(cr_, sx, sy);
      cairo_set_source_surface(cr_, img->surface(), 0, 0);
      cairo_paint(cr_);
      cairo_restore(cr_);
    }
    frameBox(cr_, v);
  }

  void shape(const View& v) {
    const double l = v.left, t = v.top, w = v.width, h = v.height;
    cairo_new_path(cr_);
    switch (v.shape) {
      case ShapeKind::Rectangle: cairo_rectangle(cr_, l, t, w, h); break;
      case ShapeKind::RoundRectangle: {
        // The radius is twice the curve value, or a quarter of the shorter side when the curve is
        // 0, capped at half of each side. A 40x20 box with curve 0 gets min(5, 20, 10) = 5.
        const double r = std::min({v.curve > 0 ? v.curve * 2 : std::min(w, h) / 4, w / 2, h / 2});
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, l + w - r, t + r, r, -M_PI / 2, 0);
        cairo_arc(cr_, l + w - r, t + h - r, r, 0, M_PI / 2);
        cairo_arc(cr_, l + r, t + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr_, l + r, t + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr_);
        break;
      }
      case ShapeKind::Ellipse:
        // Draws a unit circle under a scale that turns it into the ellipse. The restore comes
        // before the stroke, so the frame width is not stretched along with the path.
        cairo_save(cr_);
        cairo_translate(cr_, l + w / 2, t + h / 2);
        cairo_scale(cr_, w / 2, h / 2);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr_);
        break;
      case ShapeKind::Triangle:
        cairo_move_to(cr_, l + w / 2, t);
        cairo_line_to(cr_, l + w, t + h);
        cairo_line_to(cr_, l, t + h);
        cairo_close_path(cr_);
        break;
      case ShapeKind::Diamond:
        cairo_move_to(cr_, l + w / 2, t);
        cairo_line_to(cr_, l + w, t + h / 2);
        cairo_line_to(cr_, l + w / 2, t + h);
        cairo_line_to(cr_, l, t + h / 2);
        cairo_close_path(cr_);
        break;
      case ShapeKind::Diagonal1:
        // Diagonals are plain strokes with the frame's style and need no fill, so they return
        // before the shared fill-and-stroke code.
        strokeLine(cr_, l, t + h, l + w, t, v.frame);
        return;
      case ShapeKind::Diagonal2:
        strokeLine(cr_, l, t, l + w, t + h, v.frame);
        return;
    }
    // fill_preserve keeps the path so the same outline can be stroked afterwards.
    if (v.fill) {
      setColor(cr_, *v.fill);
      cairo_fill_preserve(cr_);
    }
    if (v.frame.color) {
      setColor(cr_, *v.frame.color);
      setDash(cr_, v.frame.style, v.frame.width);
      cairo_set_line_width(cr_, v.frame.width);
      cairo_stroke(cr_);
    }
    // Clears the path when neither a fill nor a frame colour consumed it, so it cannot leak into
    // the next item.
    cairo_new_path(cr_);
  }

  void barcode(const Placed& p) {
    const View& v = p.view;
    fillBox(cr_, v);
    // For a 90 or 270 degree rotation, the bars run along the box's height, so width and height
    // are swapped before layout in the rotated frame.
    const bool sideways = v.rotation % 180 != 0;
    const double boxWidth = sideways ? v.height : v.width, boxHeight = sideways ? v.width : v.height;
    View caption = barcodeCaption(v);
    const double textHeight = v.showText ? text_.textHeight(caption, "0", -1) : 0;
    const int modules = p.barcode.modules;
    // Auto size uses the zoom as the module width. Otherwise the modules fill the box: 95 modules
    // in a 190 wide box give 2 per module. No modules means no bars and a full-width caption.
    const double module = modules == 0 ? 0 : v.barAutoSize ? v.zoom : boxWidth / modules;
    const double width = modules ? modules * module : boxWidth;
    double x0 = 0;
    // Alignment matters only when auto-sized bars come out narrower than the box; a fitted barcode
    // already spans it.
    if (v.barAutoSize && width < boxWidth)
      x0 = v.hAlign == HAlign::Right ? boxWidth - width : v.hAlign == HAlign::Center ? (boxWidth - width) / 2 : 0;
    cairo_save(cr_);
    cairo_translate(cr_, v.left + v.width / 2, v.top + v.height / 2);
    // A negative angle turns the drawing counter-clockwise on the page, since y points down in
    // cairo.
    if (v.rotation) cairo_rotate(cr_, -v.rotation * M_PI / 180.0);
    cairo_translate(cr_, -boxWidth / 2, -boxHeight / 2);
    // Antialiasing is switched off so bar edges land crisply on device pixels; it is restored
    // right after the fill.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    setColor(cr_, 0x000000);
    for (const auto& [start, length] : p.barcode.bars)
      cairo_rectangle(cr_, x0 + start * module, 0, length * module, boxHeight - textHeight);
    cairo_fill(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    if (v.showText) {
      // The caption is drawn in the translated and rotated frame, so its own position is zeroed
      // and only the passed rectangle places it.
      caption.left = caption.top = 0;
      text_.draw(cr_, caption, v.text, {x0, boxHeight - textHeight, width, textHeight});
    }
    cairo_restore(cr_);
    frameBox(cr_, v);
  }

  // Layout made the box the symbol's square (with its quiet zone) plus the caption under it.
  void matrix(const Placed& p) {
    const View& v = p.view;
    const MatrixSymbol& symbol = p.matrix;
    // The symbol size is zero when nothing was encoded; the data is then printed as a memo, so the
    // document still carries it.
    if (symbol.size == 0) return memo(v);  // the data as text, so the document still carries it
    fillBox(cr_, v);
    // The box width holds the symbol plus a quiet zone on each side, so one module is the width
    // divided by size plus twice the quiet modules.
    const double module = v.width / (symbol.size + 2 * MatrixSymbol::kQuietModules);
    const double x0 = v.left + MatrixSymbol::kQuietModules * module, y0 = v.top + MatrixSymbol::kQuietModules * module;
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    setColor(cr_, 0x000000);
    // Each run of dark cells in a row becomes one rectangle. This needs fewer rectangles than one
    // per cell and leaves no hairline seams between neighbours.
    for (int row = 0; row < symbol.size; ++row)
      for (int column = 0; column < symbol.size;) {
        if (!symbol.at(row, column)) {
          ++column;
          continue;
        }
        const int start = column;
        while (column < symbol.size && symbol.at(row, column)) ++column;
        cairo_rectangle(cr_, x0 + start * module, y0 + row * module, (column - start) * module, module);
      }
    cairo_fill(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    if (v.showText)
      text_.draw(cr_, barcodeCaption(v), v.text, {v.left, v.top + v.width, v.width, v.height - v.width});
    frameBox(cr_, v);
  }

  void chart(const Placed& p) {
    const View& v = p.view;
    fillBox(cr_, v);
    if (p.chart) {
      cairo_save(cr_);
      cairo_rectangle(cr_, v.left, v.top, v.width, v.height);
      cairo_clip(cr_);
      // The chart painter draws in box-local coordinates, clipped to the box.
      cairo_translate(cr_, v.left, v.top);
      paintChart(cr_, text_, *p.chart);
      cairo_restore(cr_);
    }
    frameBox(cr_, v);
  }

  void checkBox(const View& v) {
    fillBox(cr_, v);
    View framed = v;  // a check box without a frame of its own still shows its box
    // Frame type 15 sets all four edge bits.
    if (!framed.frame.typ) framed.frame.typ = 15;
    frameBox(cr_, framed);
    if (!v.checked) return;
    // The mark is inset by a fifth of the shorter side, and its line is a tenth of that side but
    // at least 1.5. A 20x20 box gets an inset of 4 and a width of 2.
    const double inset = std::min(v.width, v.height) * 0.2;
    const double l = v.left + inset, t = v.top + inset, r = v.left + v.width - inset, b = v.top + v.height - inset;
    setColor(cr_, v.checkColor.value_or(0));
    // Clears any dash left by the frame strokes so the mark is solid.
    cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_line_width(cr_, std::max(1.5, std::min(v.width, v.height) / 10));
    // Style 1 draws a tick; every other style draws a cross.
    if (v.checkStyle == 1) {
      cairo_move_to(cr_, l, t + (b - t) * 0.55);
      cairo_line_to(cr_, l + (r - l) * 0.4, b);
      cairo_line_to(cr_, r, t);
    } else {
      cairo_move_to(cr_, l, t);
      cairo_line_to(cr_, r, b);
      cairo_move_to(cr_, r, t);
      cairo_line_to(cr_, l, b);
    }
    cairo_stroke(cr_);
  }
};

}  // namespace

// The surface owns the output file until it is finished. Context and surface are held by
// unique_ptrs declared in that order, so the context is destroyed first, including when an
// exception leaves early.
void writePdf(const Document& document, const std::filesystem::path& path, TextEngine& text, Log& log,
              BudgetMeter& meter) {
  // An empty document is refused here, since the first page supplies the surface's initial size.
  if (document.pages.empty()) throw Error("the report has no pages");
  const auto fail = [&](cairo_status_t status) {
    throw Error("cannot write " + path.filename().string() + ": " + cairo_status_to_string(status));
  };
  const OutputPage& first = document.pages.front();
  // Owned here, so a budget that runs out between pages frees them too.
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_pdf_surface_create(path.c_str(), first.widthMm * kPointsPerMm, first.heightMm * kPointsPerMm),
      cairo_surface_destroy);
  // A surface that could not be created, for example because the file cannot be opened, reports it
  // through its status rather than a null pointer.
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS) fail(status);
  if (!document.title.empty())
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, document.title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Velquor NET");
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  // The page count is fixed before drawing, so every page's total-pages mark shows the same
  // number.
  Painter painter(cr.get(), text, log, static_cast<int>(document.pages.size()), meter.budget().pictures);
  for (const OutputPage& page : document.pages) {
    // Checked once per page before drawing; running out of time ends the write there.
    meter.checkTime();
    // The size must be set before anything is drawn on the page, so pages of different sizes each
    // get their own.
    cairo_pdf_surface_set_size(surface.get(), page.widthMm * kPointsPerMm, page.heightMm * kPointsPerMm);
    cairo_save(cr.get());
    cairo_scale(cr.get(), kPointsPerPx, kPointsPerPx);
    for (const Placed& item : page.items) painter.draw(item);
    cairo_restore(cr.get());
    // Emits the page and starts the next one.
    cairo_show_page(cr.get());
    // A drawing error (a NaN a script put in a size) stops every later drawing silently.
    if (const cairo_status_t status = cairo_status(cr.get()); status != CAIRO_STATUS_SUCCESS) fail(status);
  }
  // Finishing writes the rest of the file. The status check afterwards catches write errors that
  // only show up at this point.
  cairo_surface_finish(surface.get());
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS) fail(status);
}

}  // namespace report
