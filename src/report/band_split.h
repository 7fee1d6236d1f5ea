// report/band_split.h — a band taller than the room left on the page, cut in two: what fits
// above the cut stays, the rest moves up to start the next page. A memo that crosses the cut
// splits between its lines; any other object that crosses it moves down whole.
#pragma once
#include "report/band_builder.h"
#include "report/text_engine.h"

namespace report {

// Moves into the result the items (or parts of memos) that fit above `cut` px and leaves the
// rest in `band`, its tops measured from the cut and its height reduced to match.
PreparedBand takeAbove(PreparedBand& band, double cut, TextEngine& text);

}  // namespace report
