#include "report/band_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "report/memo_box.h"
#include "report/object_content.h"

namespace report {
namespace {

struct Work {
  Placed placed;
  double designTop = 0, designHeight = 0;
  double delta = 0;  // growth from stretching
  double shift = 0;  // movement caused by objects above
};

double memoHeight(const View& memo, RunContext& run) {
  const Insets i = frameInsets(memo.frame);
  const double shadow = memo.frame.dropShadow ? memo.frame.shadowWidth : 0;
  return run.text().textHeight(memo, memo.text, textArea(memo).width) + 2 * memo.gapY + i.top + i.bottom + shadow;
}

void autoWidth(View& memo, RunContext& run) {
  const Insets i = frameInsets(memo.frame);
  const double width = run.text().textWidth(memo, memo.text) + 2 * memo.gapX + i.left + i.right;
  if (memo.hAlign == HAlign::Right) memo.left += memo.width - width;
  else if (memo.hAlign == HAlign::Center) memo.left += (memo.width - width) / 2;
  memo.width = width;
}

// A bar narrower than the printer's dots does not scan: a bar code grows along its length
// until each module takes the minimum. Lengthwise growth of a turned bar code moves the
// objects under it, as a stretched memo does.
void widenBarcode(Work& w, double minimumModule) {
  View& v = w.placed.view;
  if (v.barAutoSize) {
    v.zoom = std::max(v.zoom, minimumModule);
    return;
  }
  const bool sideways = v.rotation % 180 != 0;
  double& length = sideways ? v.height : v.width;
  const double needed = w.placed.barcode.modules * minimumModule;
  if (length >= needed) return;
  if (sideways) w.delta = needed - length;
  length = needed;
}

// A 2D code is a square of equal modules inside its quiet zone: it fills the shorter side of
// its box (or takes Zoom px a module when AutoSize), with modules never under the printer's
// minimum. A box too small grows and moves the objects under it.
void squareMatrix(Work& w, double minimumModule, double captionHeight) {
  View& v = w.placed.view;
  const int modules = w.placed.matrix.size + 2 * MatrixSymbol::kQuietModules;
  const double fitting = std::min(v.width, v.height - captionHeight) / modules;
  double side = std::max(v.barAutoSize ? v.zoom : fitting, minimumModule) * modules;
  if (!std::isfinite(side)) side = minimumModule * modules;  // a NaN or infinite zoom or box
  if (side < v.width)
    v.left += v.hAlign == HAlign::Right ? v.width - side : v.hAlign == HAlign::Center ? (v.width - side) / 2 : 0;
  v.width = side;
  w.delta = std::max(0.0, side + captionHeight - v.height);
  v.height = side + captionHeight;
}

void stretch(Work& w, RunContext& run) {
  View& v = w.placed.view;
  if (v.kind == ViewKind::Memo) {
    if (v.autoWidth) autoWidth(v, run);
    const bool grows = v.stretchMode == StretchMode::ActualHeight || v.stretchMode == StretchMode::PartMaxHeight;
    if ((!grows && !v.canShrink) || v.rotation % 180 != 0) return;
    const double needed = memoHeight(v, run);
    if (needed > v.height || (v.canShrink && needed < v.height)) {
      w.delta = needed - v.height;
      v.height = needed;
    }
  } else if (v.kind == ViewKind::Barcode && w.placed.barcode.modules > 0) {
    widenBarcode(w, run.request().minBarcodeModuleMm * kPxPerMm);
  } else if (v.kind == ViewKind::Barcode2D && w.placed.matrix.size > 0) {
    const double caption = v.showText ? run.text().textHeight(barcodeCaption(v), "0", -1) : 0;
    squareMatrix(w, run.request().minBarcodeModuleMm * kPxPerMm, caption);
  } else if (v.kind == ViewKind::Picture && v.autoSize) {
    if (auto image = run.image(w.placed.image, v.name)) {
      w.delta = image->height() - v.height;
      v.width = image->width();
      v.height = image->height();
    }
  }
}

bool overlapsHorizontally(const View& a, const View& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width;
}

// Each object moves with the objects right above it that it overlaps horizontally: by their
// growth (or, with CanShrink, shrinking) plus their own movement, so chains carry through
// (FR's tree shift).
void shift(std::vector<Work>& works) {
  std::vector<Work*> order;
  for (Work& w : works) order.push_back(&w);
  std::stable_sort(order.begin(), order.end(), [](const Work* a, const Work* b) { return a->designTop < b->designTop; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    Work& o = *order[i];
    if (o.placed.view.shiftMode == ShiftMode::DontShift) continue;
    double nearest = -1;
    std::optional<double> by;
    for (std::size_t j = 0; j < i; ++j) {
      const Work& s = *order[j];
      const double bottom = s.designTop + s.designHeight;
      if (bottom > o.designTop + 0.01 || !overlapsHorizontally(s.placed.view, o.placed.view)) continue;
      if (o.placed.view.shiftMode == ShiftMode::WhenOverlapped && s.designTop + s.shift + s.placed.view.height <= o.designTop)
        continue;
      const double movedBy = s.delta + s.shift;
      if (bottom > nearest + 0.5) {
        nearest = bottom;
        by = movedBy;
      } else if (bottom > nearest - 0.5) {
        by = std::max(*by, movedBy);
      }
    }
    o.shift = by.value_or(0);
    o.placed.view.top = o.designTop + o.shift;
  }
}

Placed background(const Band& band, double height) {
  Placed p;
  p.view.kind = ViewKind::Memo;
  p.view.name = band.name;
  p.view.width = band.width;
  p.view.height = height;
  p.view.fill = band.fill;
  p.view.frame = band.frame;
  return p;
}

}  // namespace

PreparedBand prepareBand(Band& band, RunContext& run) {
  PreparedBand prepared;
  run.fire(band.events.beforePrint);
  if (!band.visible) {
    prepared.visible = false;
    return prepared;
  }
  std::vector<Work> works;
  for (View& view : band.views) {
    run.fire(view.events.beforePrint);
    if (!view.visible) continue;
    Work w;
    w.placed.view = view;
    if (!resolveContent(w.placed, view, run)) continue;
    run.fire(view.events.afterData);
    if (!view.printable) continue;
    w.designTop = view.top;
    w.designHeight = view.height;
    works.push_back(std::move(w));
  }
  for (Work& w : works) stretch(w, run);
  shift(works);
  double height = band.height;
  if (band.stretched) {
    height = 0;
    for (const Work& w : works) height = std::max(height, w.placed.view.top + w.placed.view.height);
  }
  for (Work& w : works) {
    View& v = w.placed.view;
    if (v.stretchMode == StretchMode::MaxHeight || v.stretchMode == StretchMode::PartMaxHeight)
      v.height = std::max(v.height, height - v.top);
  }
  prepared.height = height;
  run.fire(band.events.afterCalcHeight);
  if (band.fill || band.frame.typ) prepared.items.push_back(background(band, height));
  for (Work& w : works) prepared.items.push_back(std::move(w.placed));
  for (View& view : band.views) run.fire(view.events.afterPrint);
  run.fire(band.events.afterPrint);
  return prepared;
}

}  // namespace report
