/*
 * Cuts a prepared band at a height for a page break. takeAbove walks the items once. Items ending
 * above the cut move into the returned head. Items starting below it stay in the band, with their
 * tops moved up by the cut. Items crossing the cut are split: a memo between its lines, an empty
 * memo into two boxes. Anything else, or a memo whose first line does not fit, moves down whole.
 * The band's height is then measured again from what stays.
 */
#include "report/band_split.h"

#include <algorithm>

#include "report/memo_box.h"

namespace report {
namespace {

// Tolerance in px: an item ending at 100.005 with the cut at 100 still counts as above it.
constexpr double kEpsilon = 0.01;

bool splitsByLines(const View& v) { return v.kind == ViewKind::Memo && !v.text.empty() && v.rotation % 180 == 0; }

// The memo's first lines that fit in `room` px; the memo keeps the remaining lines. False
// when no line fits.
bool splitMemo(View& head, View& tail, double room, TextEngine& text) {
  const Insets i = frameInsets(head.frame);
  const double chrome = i.top + i.bottom + 2 * head.gapY;
  const double width = textArea(head).width;
  const std::size_t bytes = text.fittingBytes(head, head.text, width, room - chrome);
  if (bytes == 0) return false;
  std::string rest = head.text.substr(bytes);
  if (rest.starts_with("\r\n")) rest.erase(0, 2);
  else if (rest.starts_with('\n')) rest.erase(0, 1);
  head.text.resize(bytes);
  head.height = room;
  tail.text = std::move(rest);
  // The head fills the room exactly, and the tail keeps at least what its leftover text measures:
  // a 120 px memo cut at 50 keeps 70 px or more.
  tail.height = std::max(tail.height - room, text.textHeight(tail, tail.text, width) + chrome);
  return true;
}

}  // namespace

PreparedBand takeAbove(PreparedBand& band, double cut, TextEngine& text) {
  PreparedBand head;
  std::vector<Placed> rest;
  for (Placed& item : band.items) {
    View& v = item.view;
    const double bottom = v.top + v.height;
    if (bottom <= cut + kEpsilon) {
      head.items.push_back(std::move(item));
      continue;
    }
    if (v.top >= cut - kEpsilon) {
      v.top -= cut;
      rest.push_back(std::move(item));
      continue;
    }
    Placed tail = item;
    tail.view.top = 0;
    const bool box = v.kind == ViewKind::Memo && v.text.empty();  // a fill or frame: both parts keep it
    if (box) {
      v.height = cut - v.top;
      tail.view.height = bottom - cut;
      head.items.push_back(std::move(item));
    } else if (splitsByLines(v) && splitMemo(v, tail.view, cut - v.top, text)) {
      head.items.push_back(std::move(item));
    }
    rest.push_back(std::move(tail));
  }
  double restHeight = std::max(0.0, band.height - cut);
  for (const Placed& item : rest) restHeight = std::max(restHeight, item.view.top + item.view.height);
  head.height = cut;
  band.items = std::move(rest);
  band.height = restHeight;
  return head;
}

}  // namespace report
