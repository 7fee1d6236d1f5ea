/*
 * Shows one template page to scale inside a scroll area with two mm rulers, and turns mouse and
 * key input into edits of the template document. Painting and hit testing both read a PageLayout
 * that is cached against the document's revision. Sheet px and viewport px are converted through
 * the zoom, the scroll bar values and a fixed margin. A left press picks a target and a drag kind.
 * Moves past a small threshold take one checkpoint and rewrite Left/Top/Width/Height from the
 * press-time box. Release may move the object into another band and drops the checkpoint when
 * nothing changed.
 */
#include "designer/page_view.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "designer/page_painter.h"
#include "designer/template_edits.h"
#include "designer/ui_support.h"
#include "report/error.h"

namespace formwright {

namespace {
constexpr int kMargin = 24;     // viewport px around the sheet
constexpr int kRulerSize = 22;  // px of each ruler
constexpr double kHandle = 3.5; // half the side of a resize handle, screen px

// Reads a component's geometry from its attributes, with 0 for any attribute that is missing or
// does not parse.
Rect boxOf(const report::Node& node) {
  return {report::parseNumber(node.get("Left"), 0), report::parseNumber(node.get("Top"), 0),
          report::parseNumber(node.get("Width"), 0), report::parseNumber(node.get("Height"), 0)};
}
}  // namespace

// A ruler in mm along the top or left edge of the page view, following its scroll and zoom.
class Ruler : public QWidget {
public:
  // origin gives the viewport px where sheet 0 falls and scale gives the current zoom; both are
  // read on every paint, so the ruler only needs update() after a scroll or zoom change.
  Ruler(Qt::Orientation orientation, std::function<double()> origin, std::function<double()> scale,
        QWidget* parent)
      : QWidget(parent), orientation_(orientation), origin_(std::move(origin)), scale_(std::move(scale)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF3, 0xF4, 0xF6));
    p.setPen(QColor(0x70, 0x78, 0x84));
    QFont font("Arial");
    font.setPixelSize(9);
    p.setFont(font);
    const bool across = orientation_ == Qt::Horizontal;
    const int length = across ? width() : height();
    // Below 2 px per mm only every 5th mm gets a tick and labels come every 50 mm instead of 10,
    // so the marks stay legible at low zoom.
    const double perMm = report::kPxPerMm * scale_();
    const int labelEvery = perMm < 2 ? 50 : 10;
    // Counts whole mm from sheet 0 and skips those scrolled off before the ruler's start. The loop
    // ends at the first mm past the widget's length.
    for (int mm = 0;; ++mm) {
      const double at = origin_() + mm * perMm;
      if (at > length) break;
      if (at < 0) continue;
      // Tick length 10 on each cm, 6 on each half cm, 3 otherwise; ticks hang from the ruler's
      // inner edge, kRulerSize.
      const int tick = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
      if (perMm < 2 && mm % 5 != 0) continue;
      const int edge = kRulerSize;
      if (across) p.drawLine(QPointF(at, edge - tick), QPointF(at, edge));
      else p.drawLine(QPointF(edge - tick, at), QPointF(edge, at));
      if (mm % labelEvery == 0 && mm > 0) {
        // Labels are the mm count divided by 10, so the mark at 30 mm reads "3".
        const QString label = QString::number(mm / 10);
        if (across) p.drawText(QPointF(at + 2, 10), label);
        else p.drawText(QPointF(2, at - 2), label);
      }
    }
  }

private:
  Qt::Orientation orientation_;
  std::function<double()> origin_, scale_;
};

PageView::PageView(TemplateDocument& doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc) {
  setObjectName("PageView");
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setBackgroundRole(QPalette::Dark);
  // Reserves the top and left strips that the Ruler widgets fill; resizeEvent places them there.
  setViewportMargins(kRulerSize, kRulerSize, 0, 0);
  horizontal_ = new Ruler(
      Qt::Horizontal, [this] { return kMargin - horizontalScrollBar()->value(); }, [this] { return zoom_; }, this);
  vertical_ = new Ruler(
      Qt::Vertical, [this] { return kMargin - verticalScrollBar()->value(); }, [this] { return zoom_; }, this);
}

void PageView::setPageName(const QString& name) {
  pageName_ = name;
  // Forces layout() to rebuild on the next call even though the document revision has not changed,
  // because a different page is now shown.
  layoutRevision_ = ~std::uint64_t{0};
  refresh();
}

void PageView::setZoom(double zoom) {
  // setZoom is the only place zoom_ is written and it clamps to 0.25–4. fitWidth and the
  // Ctrl+wheel path go through it.
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  refresh();
}

void PageView::fitWidth() {
  const double paper = layout().paper.width;
  // Viewport width less both margins over the paper width: a 794 px paper in an 842 px viewport
  // gives (842 − 48) / 794 = 1.0. A layout with no paper width leaves the zoom unchanged.
  if (paper > 0) setZoom((viewport()->width() - 2 * kMargin) / paper);
}

void PageView::setGrid(bool visible, bool snap) {
  grid_ = visible;
  snap_ = snap;
  viewport()->update();
}

void PageView::setSelected(const QString& name) {
  selected_ = name;
  viewport()->update();
}

void PageView::armTool(const QString& className) {
  armed_ = className;
  viewport()->setCursor(armed_.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor);
}

void PageView::refresh() {
  updateScrollBars();
  viewport()->update();
  horizontal_->update();
  vertical_->update();
}

const report::Page* PageView::page() const {
  const report::Report& model = doc_.model();
  for (const report::Page& page : model.pages)
    if (fromUtf8(page.name) == pageName_) return &page;
  // Falls back to the first page when no page has the chosen name, for example before setPageName
  // is called. Returns null only if the report has no pages.
  return model.pages.empty() ? nullptr : &model.pages.front();
}

const PageLayout& PageView::layout() {
  // The layout is rebuilt only when the document's revision moved. Pointers held into layout_
  // (ViewBox, BandBox) are valid only until the next rebuild.
  if (layoutRevision_ != doc_.revision()) {
    const report::Page* current = page();
    // With no page the layout is an empty PageLayout, so painting and hit testing see no bands or
    // objects.
    layout_ = current ? layoutPage(*current) : PageLayout{};
    layoutRevision_ = doc_.revision();
  }
  return layout_;
}

QPointF PageView::toSheet(const QPointF& widget) const {
  // Inverse of toWidget. At zoom 2 with the horizontal scroll at 100, viewport x 124 maps to (124
  // − 24 + 100) / 2 = 100 sheet px.
  return {(widget.x() - kMargin + horizontalScrollBar()->value()) / zoom_,
          (widget.y() - kMargin + verticalScrollBar()->value()) / zoom_};
}

QPointF PageView::toWidget(const QPointF& sheet) const {
  return {sheet.x() * zoom_ + kMargin - horizontalScrollBar()->value(),
          sheet.y() * zoom_ + kMargin - verticalScrollBar()->value()};
}

const ViewBox* PageView::viewBox(const QString& name) {
  for (const ViewBox& box : layout().views)
    if (fromUtf8(box.view->name) == name) return &box;
  return nullptr;
}

const BandBox* PageView::bandBox(const QString& name) {
  for (const BandBox& box : layout().bands)
    if (fromUtf8(box.band->name) == name) return &box;
  return nullptr;
}

QRect PageView::widgetRect(const QString& name) {
  Rect r;
  if (const ViewBox* v = viewBox(name)) r = v->area;
  else if (const BandBox* b = bandBox(name)) r = b->area;
  else return {};
  // normalized() keeps the rectangle valid even if the box has a negative width or height. An
  // unknown name gives an empty QRect.
  return QRectF(toWidget({r.x, r.y}), toWidget({r.right(), r.bottom()})).normalized().toRect();
}

// The eight grips run clockwise from the top-left corner: 0 top-left, 1 top middle, 2 top-right, 3
// right middle, 4 bottom-right, 5 bottom middle, 6 bottom-left, 7 left middle. dragTo and the
// cursor table in mouseMoveEvent rely on this numbering.
std::vector<QRectF> PageView::handles(const Rect& area) const {
  const QRectF r = QRectF(toWidget({area.x, area.y}), toWidget({area.right(), area.bottom()})).normalized();
  const QPointF points[] = {r.topLeft(),     {r.center().x(), r.top()},    r.topRight(), {r.right(), r.center().y()},
                            r.bottomRight(), {r.center().x(), r.bottom()}, r.bottomLeft(), {r.left(), r.center().y()}};
  std::vector<QRectF> result;
  for (const QPointF& point : points)
    result.emplace_back(point - QPointF(kHandle, kHandle), QSizeF(2 * kHandle, 2 * kHandle));
  return result;
}

// Finds what a press at a sheet point acts on, in priority order: a grip of the selected object,
// then the topmost object, then a band's bottom edge, then a band's body, else the page. kind
// tells the caller what a drag would do.
QString PageView::hitTest(const QPointF& sheet, DragKind& kind, int& handle) {
  kind = DragKind::None;
  handle = -1;
  if (const ViewBox* selectedBox = viewBox(selected_)) {
    const std::vector<QRectF> grips = handles(selectedBox->area);
    for (std::size_t i = 0; i < grips.size(); ++i)
      if (grips[i].contains(toWidget(sheet))) {
        kind = DragKind::Resize;
        handle = static_cast<int>(i);
        return selected_;
      }
  }
  const PageLayout& l = layout();
  // Three screen px expressed in sheet px, so the tolerance feels the same at every zoom. At zoom
  // 0.5 it is 6 sheet px.
  const double slack = 3 / zoom_;
  // Walks the views from the back, so an object later in the list, drawn over earlier ones, wins
  // the hit.
  for (auto box = l.views.rbegin(); box != l.views.rend(); ++box) {
    // A zero-width or zero-height box, such as a straight line, gets the slack around it;
    // otherwise it could never be hit.
    const bool thin = box->area.width == 0 || box->area.height == 0;
    if (box->area.contains(sheet.x(), sheet.y(), thin ? slack : 0)) {
      kind = DragKind::Move;
      return fromUtf8(box->view->name);
    }
  }
  for (const BandBox& box : l.bands)
    if (std::abs(sheet.y() - box.area.bottom()) <= slack && sheet.x() >= box.area.x && sheet.x() <= box.area.right()) {
      kind = DragKind::BandHeight;
      return fromUtf8(box.band->name);
    }
  // Inside a band but not on an object or its bottom edge: the band is selected but kind stays
  // None, so no drag follows.
  if (const BandBox* box = bandAt(l, sheet.x(), sheet.y())) return fromUtf8(box->band->name);
  return pageName_;
}

double PageView::snap(double px) const {
  if (!snap_) return px;
  const double step = report::kPxPerMm;
  // Rounds to the nearest whole multiple of the mm step. With a step of 4, 10 px would become 12
  // and 9 would become 8.
  return std::round(px / step) * step;
}

void PageView::updateScrollBars() {
  const PageLayout& l = layout();
  // Content is the scaled paper plus a margin on each side. An 842 px high content in a 600 px
  // viewport allows scrolling from 0 to 242, and content smaller than the viewport allows none.
  const int contentWidth = static_cast<int>(l.paper.width * zoom_) + 2 * kMargin;
  const int contentHeight = static_cast<int>(l.sheetHeight * zoom_) + 2 * kMargin;
  horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(20);
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), QColor(0xC9, 0xCE, 0xD6));
  const PageLayout& l = layout();
  painter.save();
  // The sheet is painted in sheet px: the translate puts sheet 0 at its viewport position and the
  // scale applies the zoom, so paintSheet never sees zoom or scroll.
  painter.translate(toWidget({0, 0}));
  painter.scale(zoom_, zoom_);
  paintSheet(painter, l, {grid_, report::kPxPerMm});
  painter.restore();

  // The selection marks are drawn after restore(), in plain viewport px, so the outline and grips
  // keep their size at any zoom.
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (const ViewBox* box = viewBox(selected_)) {
    painter.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widgetRect(selected_));
    painter.setBrush(QColor(0x1E, 0x6F, 0xD9));
    for (const QRectF& grip : handles(box->area)) painter.drawRect(grip);
  } else if (const BandBox* band = bandBox(selected_)) {
    // For a band the frame runs from the caption's top-left down to the band's bottom, at the
    // caption's width.
    const QRectF caption(toWidget({band->caption.x, band->caption.y}),
                         toWidget({band->caption.right(), band->area.bottom()}));
    painter.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(caption);
  }
}

void PageView::addArmed(const QPointF& sheet) {
  const QString className = armed_;
  // The tool is disarmed and toolFinished emitted before the object is added, so a failing
  // addObject still leaves the view unarmed.
  armTool({});
  emit toolFinished();
  // The new object goes into the band under the click, with coordinates relative to that band.
  // Outside any band it goes onto the page, relative to the printable area.
  const BandBox* box = bandAt(layout(), sheet.x(), sheet.y());
  const QString parent = box ? fromUtf8(box->band->name) : pageName_;
  const double left = snap(sheet.x() - (box ? box->area.x : layout().printable.x));
  // Top is kept at 0 or more before snapping; left is snapped first and then kept at 0 or more
  // when passed to addObject.
  const double top = snap(std::max(0.0, sheet.y() - (box ? box->area.y : layout().printable.y)));
  const std::string name = addObject(doc_, parent.toStdString(), className.toStdString(), std::max(0.0, left), top);
  selected_ = fromUtf8(name);
  emit documentChanged();
  emit selectionChanged(selected_);
}

void PageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus();
  const QPointF sheet = toSheet(event->position());
  // With a tool armed the click only places the new object; report errors from that are shown to
  // the operator instead of propagating.
  if (!armed_.isEmpty()) {
    try {
      addArmed(sheet);
    } catch (const report::Error& e) {
      showError(this, e.what());
    }
    return;
  }
  DragKind kind;
  int handle;
  const QString hit = hitTest(sheet, kind, handle);
  // Grabbing a band's bottom edge keeps the current selection, so the height can be dragged
  // without losing the selected object.
  if (hit != selected_ && kind != DragKind::BandHeight) {
    selected_ = hit;
    emit selectionChanged(selected_);
  }
  drag_ = {};
  const report::Node* node = doc_.find(hit.toStdString());
  // A drag is prepared only for Move, Resize and BandHeight hits whose name resolves to a node.
  // startBox freezes the geometry at press time.
  if (kind != DragKind::None && node) drag_ = {kind, hit, sheet, boxOf(*node), handle, false};
  viewport()->update();
}

// Every call recomputes from the press point and startBox instead of the previous move, so
// snapping errors never add up over a drag.
void PageView::dragTo(const QPointF& sheet, Qt::KeyboardModifiers modifiers) {
  const bool fine = modifiers & Qt::AltModifier;  // Alt drags without the grid
  auto place = [&](double px) { return fine ? px : snap(px); };
  const double dx = sheet.x() - drag_.start.x(), dy = sheet.y() - drag_.start.y();
  const Rect& s = drag_.startBox;
  const std::string name = drag_.name.toStdString();
  switch (drag_.kind) {
    case DragKind::Move: {
      report::Node* node = doc_.findForEdit(name);
      setNumber(*node, "Left", place(s.x + dx));
      setNumber(*node, "Top", place(s.y + dy));
      break;
    }
    case DragKind::Resize: {
      double left = s.x, top = s.y, right = s.x + s.width, bottom = s.y + s.height;
      const int h = drag_.handle;
      // Grips 0, 6, 7 move the left edge; 2, 3, 4 the right; 0, 1, 2 the top; 4, 5, 6 the bottom.
      // Middle grips change one axis only.
      if (h == 0 || h == 6 || h == 7) left = place(s.x + dx);
      if (h == 2 || h == 3 || h == 4) right = place(s.x + s.width + dx);
      if (h == 0 || h == 1 || h == 2) top = place(s.y + dy);
      if (h == 4 || h == 5 || h == 6) bottom = place(s.y + s.height + dy);
      const report::Node* node = doc_.find(name);
      const bool line = node && node->className == "TfrxLineView";
      // Lines may shrink to zero size; other objects keep at least 2 px per side.
      const double minimum = line ? 0 : 2;
      report::Node* target = doc_.findForEdit(name);
      // An edge dragged past its opposite stays the minimum away from it. With left 50, right 40
      // and minimum 2, Left becomes 38 and Width 2.
      setNumber(*target, "Left", std::min(left, right - minimum));
      setNumber(*target, "Top", std::min(top, bottom - minimum));
      setNumber(*target, "Width", std::max(minimum, right - left));
      setNumber(*target, "Height", std::max(minimum, bottom - top));
      break;
    }
    case DragKind::BandHeight:
      // A band drag changes only its height, taken from the start height plus the vertical
      // movement, snapped unless Alt is held and never below 0.
      setNumber(*doc_.findForEdit(name), "Height", std::max(0.0, place(s.height + dy)));
      break;
    case DragKind::None: break;
  }
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF sheet = toSheet(event->position());
  // Without an active left-button drag the move only updates the cursor from what a press here
  // would grab. An armed tool keeps its cross cursor.
  if (drag_.kind == DragKind::None || !(event->buttons() & Qt::LeftButton)) {
    DragKind kind;
    int handle;
    hitTest(sheet, kind, handle);
    // Indexed by grip number: corners 0 and 4 share one diagonal, corners 2 and 6 the other, 1 and
    // 5 are vertical, 3 and 7 horizontal.
    static const Qt::CursorShape kHandleCursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                     Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                     Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    if (armed_.isEmpty())
      viewport()->setCursor(kind == DragKind::Resize ? kHandleCursors[handle]
                            : kind == DragKind::BandHeight ? Qt::SizeVerCursor
                                                            : Qt::ArrowCursor);
    return;
  }
  if (!drag_.started) {
    // A drag starts only after the pointer travels 3 viewport px (Manhattan) from the press. The
    // checkpoint is taken once, just before the first edit, so the whole drag falls under one
    // checkpoint.
    if ((toWidget(sheet) - toWidget(drag_.start)).manhattanLength() < 3) return;
    doc_.checkpoint();
    drag_.started = true;
  }
  dragTo(sheet, event->modifiers());
  viewport()->update();
  // dragged tells listeners the geometry changed mid-drag; documentChanged waits for the release.
  emit dragged();
}

// A moved object that ends over another band joins it, keeping where it was dropped.
void PageView::finishMove() {
  const ViewBox* box = viewBox(drag_.name);
  if (!box || !box->band) return;
  // The probe is 1 px inside the object's top-left corner, so an object dropped right on a band
  // boundary lands in the band below it.
  const BandBox* target = bandAt(layout(), box->area.x + 1, box->area.y + 1);
  if (!target || target->band == box->band) return;
  // The position is rewritten relative to the new band so the object stays where it was dropped; a
  // top above the band's top is kept at 0.
  placeObject(doc_, drag_.name.toStdString(), target->band->name, box->area.x - target->area.x,
              std::max(0.0, box->area.y - target->area.y));
}

void PageView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || drag_.kind == DragKind::None) return;
  // A press that never passed the drag threshold changed nothing, so it neither finishes a move
  // nor emits documentChanged.
  if (drag_.started) {
    if (drag_.kind == DragKind::Move) finishMove();
    doc_.dropCheckpointIfUnchanged();
    emit documentChanged();
  }
  drag_ = {};
  viewport()->update();
}

void PageView::mouseDoubleClickEvent(QMouseEvent* event) {
  DragKind kind;
  int handle;
  const QString hit = hitTest(toSheet(event->position()), kind, handle);
  // Only a hit on an object body asks for the editor. Band hits, the page and grips of the
  // selection do not.
  if (kind == DragKind::Move) emit editRequested(hit);
}

void PageView::nudge(int dx, int dy, bool resize, bool fine) {
  const report::Node* node = doc_.find(selected_.toStdString());
  // The page itself and an unknown or empty selection are not nudged.
  if (!node || node->className == "TfrxReportPage") return;
  const bool band = bandBox(selected_) != nullptr;
  if (band && !resize) return;  // bands keep their place in the print order
  // A plain arrow moves one mm step; with Ctrl it moves 1 px.
  const double step = fine ? 1 : report::kPxPerMm;
  const Rect box = boxOf(*node);
  doc_.checkpoint();
  report::Node& target = *doc_.findForEdit(selected_.toStdString());
  if (resize) {
    // Bands grow or shrink only in height. Sizes and Top never go below 0, but Left may become
    // negative.
    if (!band) setNumber(target, "Width", std::max(0.0, box.width + dx * step));
    setNumber(target, "Height", std::max(0.0, box.height + dy * step));
  } else {
    setNumber(target, "Left", box.x + dx * step);
    setNumber(target, "Top", std::max(0.0, box.y + dy * step));
  }
  // Each key press is its own checkpoint, dropped again when the value did not change, for example
  // when shrinking something already at 0.
  doc_.dropCheckpointIfUnchanged();
  emit documentChanged();
}

void PageView::keyPressEvent(QKeyEvent* event) {
  const bool resize = event->modifiers() & Qt::ShiftModifier;
  const bool fine = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Left: nudge(-1, 0, resize, fine); break;
    case Qt::Key_Right: nudge(1, 0, resize, fine); break;
    case Qt::Key_Up: nudge(0, -1, resize, fine); break;
    case Qt::Key_Down: nudge(0, 1, resize, fine); break;
    case Qt::Key_Delete: emit deleteRequested(); break;
    case Qt::Key_Escape:
      armTool({});
      emit toolFinished();
      break;
    // Other keys go to the base class unaccepted, so they can reach the parent.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

void PageView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // 1.25 and 0.8 are reciprocals, so one notch in and one notch out return to the same zoom unless
  // the clamp in setZoom intervened.
  setZoom(zoom_ * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
  emit selectionChanged(selected_);  // lets the window show the new zoom
}

void PageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const QRect area = viewport()->geometry();
  // The rulers sit in the strips left by setViewportMargins, along the viewport's top and left
  // edges and as long as the viewport.
  horizontal_->setGeometry(area.left(), area.top() - kRulerSize, area.width(), kRulerSize);
  vertical_->setGeometry(area.left() - kRulerSize, area.top(), kRulerSize, area.height());
  updateScrollBars();
}

// Nothing is scrolled in pixels: the view, and both rulers, repaint from the new scroll bar
// values, which toSheet and toWidget read.
void PageView::scrollContentsBy(int, int) {
  viewport()->update();
  horizontal_->update();
  vertical_->update();
}

}  // namespace formwright
