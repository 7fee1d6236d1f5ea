// designer/page_view.h — one template page drawn to scale with mm rulers, grid and zoom, where
// the operator selects, moves and resizes objects and bands with the mouse or the arrow keys,
// and places new objects from the tool bar.
//
// Keys: arrows move the selection one grid step (Ctrl: one px); with Shift they resize it;
// Delete removes it; Esc drops the armed tool.
#pragma once
#include <optional>

#include <QAbstractScrollArea>
#include <QString>

#include "designer/design_layout.h"
#include "designer/template_document.h"

namespace formwright {

class Ruler;

class PageView : public QAbstractScrollArea {
  Q_OBJECT
public:
  PageView(TemplateDocument& doc, QWidget* parent = nullptr);

  void setPageName(const QString& name);
  const QString& pageName() const { return pageName_; }
  void setZoom(double zoom);
  double zoom() const { return zoom_; }
  void fitWidth();  // the zoom that shows the paper's whole width
  void setGrid(bool visible, bool snap);
  void setSelected(const QString& name);  // an object, a band, the page, or empty
  const QString& selected() const { return selected_; }
  void armTool(const QString& className);  // the next click in a band adds one
  void refresh();                          // the document changed

  // Where a component sits, in viewport coordinates (tests aim the mouse with it).
  QRect widgetRect(const QString& name);
  const report::Page* page() const;

signals:
  void selectionChanged(const QString& name);
  void documentChanged();
  void dragged();  // the selection moves or resizes under the mouse: not yet a finished edit
  void toolFinished();
  void editRequested(const QString& name);
  void deleteRequested();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  enum class DragKind { None, Move, Resize, BandHeight };
  struct Drag {
    DragKind kind = DragKind::None;
    QString name;
    QPointF start;          // sheet px where the button went down
    Rect startBox;          // the component's Left/Top/Width/Height (Height for bands)
    int handle = -1;
    bool started = false;
  };

  const PageLayout& layout();
  QPointF toSheet(const QPointF& widget) const;
  QPointF toWidget(const QPointF& sheet) const;
  const ViewBox* viewBox(const QString& name);
  const BandBox* bandBox(const QString& name);
  QString hitTest(const QPointF& sheet, DragKind& kind, int& handle);
  std::vector<QRectF> handles(const Rect& area) const;
  double snap(double px) const;
  void updateScrollBars();
  void addArmed(const QPointF& sheet);
  void dragTo(const QPointF& sheet, Qt::KeyboardModifiers modifiers);
  void finishMove();
  void nudge(int dx, int dy, bool resize, bool fine);

  TemplateDocument& doc_;
  QString pageName_, selected_, armed_;
  double zoom_ = 1.0;
  bool grid_ = true, snap_ = true;
  Drag drag_;
  PageLayout layout_;
  std::uint64_t layoutRevision_ = ~std::uint64_t{0};
  Ruler *horizontal_ = nullptr, *vertical_ = nullptr;
};

}  // namespace formwright
