// report/memo_box.h — where a memo's text goes: the object box inset on each framed side by
// part of the frame (FR: (w-1)/2 left and top, w/2 right and bottom), then by GapX and GapY.
// Layout measures and the PDF writer draws in this same area.
#pragma once
#include "report/model.h"
#include "report/text_engine.h"

namespace report {

struct Insets {
  double left = 0, top = 0, right = 0, bottom = 0;
};

inline Insets frameInsets(const Frame& f) {
  Insets i;
  if (f.typ & 1) i.left = (f.width - 1) / 2;
  if (f.typ & 4) i.top = (f.width - 1) / 2;
  if (f.typ & 2) i.right = f.width / 2;
  if (f.typ & 8) i.bottom = f.width / 2;
  return i;
}

inline TextBox textArea(const View& v) {
  const Insets i = frameInsets(v.frame);
  return {v.left + i.left + v.gapX, v.top + i.top + v.gapY, v.width - i.left - i.right - 2 * v.gapX,
          v.height - i.top - i.bottom - 2 * v.gapY};
}

// The human-readable line under a bar code: the object's font, centred on one line.
inline View barcodeCaption(const View& v) {
  View caption = v;
  caption.hAlign = HAlign::Center;
  caption.wordWrap = false;
  caption.rotation = 0;
  return caption;
}

}  // namespace report
