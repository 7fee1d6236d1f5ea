// report/document.h — the laid-out report: output pages with every object resolved (text
// expanded, geometry final, in page px from the paper's top-left corner). Layout decides;
// the PDF writer only draws what is here.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/barcode.h"
#include "report/chart_drawing.h"
#include "report/model.h"
#include "report/value.h"

namespace report {

// Stands for [TotalPages#] until the page count is known.
inline constexpr std::string_view kTotalPagesMark = "\xEE\x80\x80";

struct Placed {
  View view;  // kind, geometry and resolved content; a Memo with empty text draws fill and frame
  Bytes image;
  BarcodeSymbol barcode;
  MatrixSymbol matrix;  // a 2D code; size 0 when it could not be encoded
  std::shared_ptr<const ChartDrawing> chart;  // shared: a placed object is copied as pages split
};

struct OutputPage {
  double widthMm = 0, heightMm = 0;
  std::vector<Placed> items;
  // Where its bands ended and its footer begins, in px from the paper's top: the room a next
  // template page printed on it (PrintOnPreviousPage) may use.
  double bodyEnd = 0, footerTop = 0;
  bool endless = false;
};

struct Document {
  std::string title;
  std::vector<OutputPage> pages;
};

}  // namespace report
