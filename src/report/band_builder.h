// report/band_builder.h — one band made ready to place: events fired, objects evaluated
// (text, field, highlight, picture, bar code), stretched and shifted, band height known.
#pragma once
#include <vector>

#include "report/document.h"
#include "report/run_context.h"

namespace report {

struct PreparedBand {
  bool visible = true;
  double height = 0;
  std::vector<Placed> items;  // geometry relative to the band's top-left corner
};

PreparedBand prepareBand(Band& band, RunContext& run);

}  // namespace report
