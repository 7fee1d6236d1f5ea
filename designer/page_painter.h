// designer/page_painter.h — draws a laid-out template page in sheet px: the paper, margins,
// grid, band strips and the objects as the operator will recognise them (memo text with its
// [expressions], pictures, lines, shapes, barcode placeholders, check boxes).
#pragma once
#include "designer/design_layout.h"

class QPainter;

namespace formwright {

struct PaintOptions {
  bool grid = true;
  double gridStep = report::kPxPerMm;  // px between grid points
};

void paintSheet(QPainter& painter, const PageLayout& layout, const PaintOptions& options);

}  // namespace formwright
