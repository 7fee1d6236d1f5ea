// common/field_labels.h — captions beside an editor's boxes, so that a filled box still says
// what it holds (a placeholder disappears once the user types).
//
//   common::placeColumn({&editNombre, &comboCiudad}, 12, 420);
//   labels_.place({{&editNombre, "Nombre"}, {&comboCiudad, "Ciudad"}});   // after the layout
//
// Each caption goes at the left of its box, which moves right by the caption's width.
#pragma once
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ui/label.h"
#include "ui/widget.h"

namespace common {

// The boxes one under the other, each `width` wide, from `top` down by `step`.
void placeColumn(std::initializer_list<ui::Widget*> boxes, int left, int width, int top = 12, int step = 34);

class FieldLabels {
 public:
  explicit FieldLabels(int width = 150) : width_(width) {}
  void place(const std::vector<std::pair<ui::Widget*, std::string>>& fields);

 private:
  int width_;
  std::deque<ui::Label> labels_;  // deque: labels never move once made
};

}  // namespace common
