/*
 * Paints one laid-out page sheet with `QPainter`. `paintSheet` draws the white sheet with a
 * shadow, the optional grid and the printable outline, then every band's caption and area, then
 * every view. `drawView` sends each view to a helper for its kind. Sizes and positions from the
 * layout are used unchanged as painter units, so the caller's transform sets the zoom. Painter
 * state such as pen, brush and font carries from one helper to the next, so each helper sets what
 * it needs.
 */
#include "designer/page_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "designer/ui_support.h"
#include "report/barcode.h"
#include "report/error.h"

namespace formwright {
namespace {

const QColor kCaptionColor(0xE4, 0xEC, 0xF7);
const QColor kCaptionDataColor(0xFF, 0xF1, 0xD6);
const QColor kGridColor(0xE6, 0xE9, 0xEE);

// Normalising turns a box with negative width or height into the same area with positive sides.
QRectF toQt(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height).normalized(); }

// Stored colours carry only RGB. Setting the top byte makes them opaque, so `0x336699` becomes
// `0xFF336699`.
QColor toQt(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u)); }

Qt::PenStyle penStyle(report::LineStyle style) {
  switch (style) {
    case report::LineStyle::Dash: return Qt::DashLine;
    case report::LineStyle::Dot: return Qt::DotLine;
    case report::LineStyle::DashDot: return Qt::DashDotLine;
    case report::LineStyle::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

QPen framePen(const report::Frame& frame) {
  // A missing colour gives black. Widths below 0.5 are raised to 0.5, so a zero-width frame still
  // shows. The pen is not cosmetic, so its width scales with the zoom.
  QPen pen(toQt(frame.color.value_or(0)), std::max(0.5, frame.width), penStyle(frame.style));
  pen.setCosmetic(false);
  return pen;
}

QFont qtFont(const report::Font& font) {
  QFont f(QString::fromStdString(font.name));
  // The height is used by its magnitude and rounded, so -10.6 and 10.6 both give 11 px, and 0
  // gives 1 px.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(std::abs(font.height)))));
  // Style bits are 1 bold, 2 italic, 4 underline and 8 strike-out, so a style of 5 is bold and
  // underlined.
  f.setBold(font.style & 1);
  f.setItalic(font.style & 2);
  f.setUnderline(font.style & 4);
  f.setStrikeOut(font.style & 8);
  return f;
}

void drawFrame(QPainter& p, const report::Frame& frame, const QRectF& r) {
  // Type bits pick the sides: 1 left, 2 right, 4 top, 8 bottom. A type of 15 draws all four sides
  // and 0 draws none.
  if (frame.typ == 0) return;
  p.setPen(framePen(frame));
  if (frame.typ & 1) p.drawLine(r.topLeft(), r.bottomLeft());
  if (frame.typ & 2) p.drawLine(r.topRight(), r.bottomRight());
  if (frame.typ & 4) p.drawLine(r.topLeft(), r.topRight());
  if (frame.typ & 8) p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Objects without fill or frame still show where they are.
void drawOutline(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(0xB0, 0xB8, 0xC4), 0, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

QString memoText(const report::View& v) {
  // A bound memo shows its field reference instead of its text; for example, data set `A` and
  // field `B` give `[A."B"]`.
  if (!v.dataField.empty()) return fromUtf8("[" + v.dataSet + ".\"" + v.dataField + "\"]");
  return fromUtf8(v.text);
}

int alignment(const report::View& v) {
  // Unrecognised horizontal alignment falls back to left, and unrecognised vertical alignment
  // falls back to top.
  int flags = v.wordWrap ? Qt::TextWordWrap : 0;
  switch (v.hAlign) {
    case report::HAlign::Right: flags |= Qt::AlignRight; break;
    case report::HAlign::Center: flags |= Qt::AlignHCenter; break;
    case report::HAlign::Block: flags |= Qt::AlignJustify; break;
    default: flags |= Qt::AlignLeft;
  }
  switch (v.vAlign) {
    case report::VAlign::Bottom: flags |= Qt::AlignBottom; break;
    case report::VAlign::Center: flags |= Qt::AlignVCenter; break;
    default: flags |= Qt::AlignTop;
  }
  return flags;
}

void drawMemo(QPainter& p, const report::View& v, const QRectF& r) {
  if (v.fill) p.fillRect(r, toQt(*v.fill));
  if (v.frame.typ == 0 && !v.fill) drawOutline(p, r);
  drawFrame(p, v.frame, r);
  p.save();
  // The clip is one unit larger on every side, so glyphs touching the border are not cut.
  if (v.clipped) p.setClipRect(r.adjusted(-1, -1, 1, 1));
  p.setFont(qtFont(v.font));
  p.setPen(toQt(v.font.color.value_or(0)));
  QRectF inner = r.adjusted(v.gapX, v.gapY, -v.gapX, -v.gapY);
  // Text is rotated about the box centre, and positive degrees turn it counter-clockwise. For odd
  // multiples of 90 the text frame swaps width and height: a 100×20 box at 90° lays its text in a
  // 20-wide, 100-high frame, which appears 100 wide on screen. Angles such as 45° keep the
  // unswapped frame.
  if (v.rotation % 360 != 0) {
    p.translate(r.center());
    p.rotate(-v.rotation);
    const bool sideways = (v.rotation / 90) % 2 != 0;
    const double w = sideways ? r.height() : r.width(), h = sideways ? r.width() : r.height();
    inner = QRectF(-w / 2, -h / 2, w, h).adjusted(v.gapX, v.gapY, -v.gapX, -v.gapY);
  }
  p.drawText(inner, alignment(v), memoText(v));
  p.restore();
}

void drawPlaceholder(QPainter& p, const QRectF& r, const QString& text) {
  p.fillRect(r, QColor(0xF4, 0xF6, 0xF9));
  drawOutline(p, r);
  QFont font("Arial");
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(QColor(0x60, 0x6A, 0x78));
  p.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void drawPicture(QPainter& p, const report::View& v, const QRectF& r) {
  QImage image;
  if (!v.pictureData.empty())
    image.loadFromData(reinterpret_cast<const uchar*>(v.pictureData.data()), static_cast<int>(v.pictureData.size()));
  // Pictures with no bytes, or bytes Qt cannot decode, get a placeholder naming the bound field or
  // the file link.
  if (image.isNull()) {
    std::string source = !v.dataField.empty() ? v.dataSet + ".\"" + v.dataField + "\"" : v.fileLink;
    drawPlaceholder(p, r, "Imagen" + (source.empty() ? QString() : "\n" + fromUtf8(source)));
  } else {
    QSizeF size = image.size();
    // Without stretching, the image keeps its pixel size as painter units. Stretched with kept
    // aspect, a 200×100 image in a 50×50 box becomes 50×25.
    if (v.stretched) size.scale(r.size(), v.keepAspectRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    QRectF target(r.topLeft(), size);
    if (v.center) target.moveCenter(r.center());
    p.save();
    // The clip keeps an oversized or centred image inside the box.
    p.setClipRect(r);
    p.drawImage(target, image);
    p.restore();
  }
  // The frame is drawn after the image so it stays on top.
  drawFrame(p, v.frame, r);
}

void drawShape(QPainter& p, const report::View& v, const QRectF& r) {
  // The outline uses the frame pen whatever the frame type, so every shape is outlined.
  p.setPen(framePen(v.frame));
  p.setBrush(v.fill ? QBrush(toQt(*v.fill)) : Qt::NoBrush);
  switch (v.shape) {
    // The corner radius is twice `curve` on both axes.
    case report::ShapeKind::RoundRectangle: p.drawRoundedRect(r, v.curve * 2, v.curve * 2); break;
    case report::ShapeKind::Ellipse: p.drawEllipse(r); break;
    case report::ShapeKind::Triangle:
      p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
      break;
    case report::ShapeKind::Diamond:
      p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                               QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
      break;
    case report::ShapeKind::Diagonal1: p.drawLine(r.topLeft(), r.bottomRight()); break;
    case report::ShapeKind::Diagonal2: p.drawLine(r.bottomLeft(), r.topRight()); break;
    default: p.drawRect(r);
  }
  // The brush is cleared so fills do not leak into later drawing with the same painter.
  p.setBrush(Qt::NoBrush);
}

// Bars that look like a code, derived from the text so each barcode keeps its look.
void drawBarcode(QPainter& p, const report::View& v, const QRectF& r) {
  // The expression takes priority over the plain text as the bar source.
  const std::string source = !v.expression.empty() ? v.expression : v.text;
  // The caption strip is at most 14 units high, or one third of the box if that is smaller.
  const double textHeight = v.showText ? std::min(14.0, r.height() / 3) : 0;
  const QRectF bars = r.adjusted(0, 0, 0, -textHeight);
  // The text is hashed into a seed, so the same text always gives the same bars.
  std::uint32_t seed = 2166136261u;
  for (unsigned char c : source) seed = (seed ^ c) * 16777619u;
  double x = bars.left();
  // Each step advances the generator and takes a width from 1 to 3. Even steps paint black bars
  // and odd steps leave gaps. The last bar is trimmed at the right edge.
  for (int i = 0; x < bars.right(); ++i) {
    seed = seed * 1103515245u + 12345u;
    const double width = 1 + (seed >> 16) % 3;
    if (i % 2 == 0) p.fillRect(QRectF(x, bars.top(), std::min(width, bars.right() - x), bars.height()), Qt::black);
    x += width;
  }
  if (v.showText) {
    QFont font("Arial");
    font.setPixelSize(std::max(6, static_cast<int>(textHeight) - 2));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(r.left(), bars.bottom(), r.width(), textHeight), Qt::AlignCenter, fromUtf8(source));
  }
}

// The code of the design-time text, square in the box's shorter side; an expression's value
// is only known when printing.
void drawMatrix(QPainter& p, const report::View& v, const QRectF& r) {
  // Unlike the linear barcode, this uses the expression string itself when one is set, and the
  // text otherwise.
  const std::string source = v.expression.empty() ? v.text : v.expression;
  report::MatrixSymbol symbol;
  try {
    // An encoding error replaces the symbol with a placeholder showing the type and the message.
    symbol = report::encodeBarcode2D(v.barType, source);
  } catch (const report::Error& e) {
    drawPlaceholder(p, r, fromUtf8(v.barType + "\n" + e.what()));
    return;
  }
  // One module is the shorter side divided by the symbol size plus the quiet zone on both sides.
  // With quiet zone `q`, a 21-module symbol in a 50-unit box gives modules of 50/(21+2q).
  const double module = std::min(r.width(), r.height()) / (symbol.size + 2 * report::MatrixSymbol::kQuietModules);
  // The symbol starts one quiet zone in from the top-left, so it is not centred along the longer
  // side.
  const QPointF origin = r.topLeft() + QPointF(1, 1) * report::MatrixSymbol::kQuietModules * module;
  for (int row = 0; row < symbol.size; ++row)
    for (int column = 0; column < symbol.size; ++column)
      if (symbol.at(row, column))
        p.fillRect(QRectF(origin.x() + column * module, origin.y() + row * module, module, module), Qt::black);
}

void drawCheckBox(QPainter& p, const report::View& v, const QRectF& r) {
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(r);
  // A box bound to an expression always shows its mark in the design view. An unbound box shows
  // the mark only when checked.
  if (!v.checked && v.expression.empty()) return;
  p.setPen(QPen(toQt(v.checkColor.value_or(0)), 2));
  const QRectF in = r.adjusted(r.width() / 5, r.height() / 5, -r.width() / 5, -r.height() / 5);
  // Style 1 draws a tick; every other style draws a cross.
  if (v.checkStyle == 1) {
    p.drawPolyline(QPolygonF({QPointF(in.left(), in.center().y()), QPointF(in.center().x(), in.bottom()),
                              in.topRight()}));
  } else {
    p.drawLine(in.topLeft(), in.bottomRight());
    p.drawLine(in.bottomLeft(), in.topRight());
  }
}

// A chart needs its rows to be drawn: the design view shows where it goes and what it plots.
void drawChart(QPainter& p, const report::View& v, const QRectF& r) {
  std::string text = "Gráfica " + v.name;
  if (!v.title.empty()) text += "\n" + v.title;
  std::string legends;
  for (const report::ChartSeries& series : v.series) legends += (legends.empty() ? "" : ", ") + series.legend;
  if (!legends.empty()) text += "\n" + legends;
  if (!v.dataSet.empty()) text += "\n(" + v.dataSet + ")";
  drawPlaceholder(p, r, fromUtf8(text));
}

void drawView(QPainter& p, const report::View& v, const Rect& area) {
  const QRectF r = toQt(area);
  switch (v.kind) {
    case report::ViewKind::Memo: drawMemo(p, v, r); break;
    case report::ViewKind::Picture: drawPicture(p, v, r); break;
    case report::ViewKind::Line:
      p.setPen(framePen(v.frame));
      // The raw area is used here, not the normalised box. A negative width or height therefore
      // keeps the line's direction and picks the other diagonal.
      p.drawLine(QPointF(area.x, area.y), QPointF(area.right(), area.bottom()));
      break;
    case report::ViewKind::Shape: drawShape(p, v, r); break;
    case report::ViewKind::Barcode: drawBarcode(p, v, r); break;
    case report::ViewKind::Barcode2D: drawMatrix(p, v, r); break;
    case report::ViewKind::CheckBox: drawCheckBox(p, v, r); break;
    case report::ViewKind::Chart: drawChart(p, v, r); break;
    case report::ViewKind::Unsupported: drawPlaceholder(p, r, fromUtf8(v.className)); break;
  }
}

void drawGrid(QPainter& p, const PageLayout& layout, double step) {
  // A non-positive step disables the grid; otherwise the loops below would never end.
  if (step <= 0) return;
  p.setPen(QPen(kGridColor, 0));
  const Rect& a = layout.printable;
  // The grid's bottom keeps the paper's bottom margin but measures it from the sheet height, which
  // can differ from the paper height.
  const double bottom = layout.sheetHeight - (layout.paper.height - a.bottom());
  // Lines fall every five steps. The small tolerance lets a line that lands on the edge after
  // rounding errors still be drawn.
  for (double x = a.x; x <= a.right() + 0.01; x += step * 5) p.drawLine(QPointF(x, a.y), QPointF(x, bottom));
  for (double y = a.y; y <= bottom + 0.01; y += step * 5) p.drawLine(QPointF(a.x, y), QPointF(a.right(), y));
}

void drawBand(QPainter& p, const BandBox& box) {
  const QRectF caption = toQt(box.caption);
  // Data bands get their own caption colour, so they stand out from other bands.
  p.fillRect(caption, report::isDataBand(box.band->kind) ? kCaptionDataColor : kCaptionColor);
  QFont font("Arial");
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(QColor(0x33, 0x3D, 0x4A));
  p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, fromUtf8(bandCaption(*box.band)));
  const QRectF area = toQt(box.area);
  if (box.band->fill) p.fillRect(area, toQt(*box.band->fill));
  p.setPen(QPen(QColor(0x9A, 0xA5, 0xB4), 0, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area);
  drawFrame(p, box.band->frame, area);
}

}  // namespace

void paintSheet(QPainter& painter, const PageLayout& layout, const PaintOptions& options) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const QRectF sheet(0, 0, layout.paper.width, layout.sheetHeight);
  // A translucent copy offset by 3 units acts as the sheet's shadow.
  painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 40));
  painter.fillRect(sheet, Qt::white);
  if (options.grid) drawGrid(painter, layout, options.gridStep);
  painter.setPen(QPen(QColor(0xC8, 0xCE, 0xD6), 0, Qt::DashLine));
  // The printable outline is stretched by the amount the sheet height exceeds the paper height.
  painter.drawRect(toQt(layout.printable).adjusted(0, 0, 0, layout.sheetHeight - layout.paper.height));
  // Bands are painted before views so objects appear on top of band areas.
  for (const BandBox& box : layout.bands) drawBand(painter, box);
  for (const ViewBox& box : layout.views) drawView(painter, *box.view, box.area);
}

}  // namespace formwright
