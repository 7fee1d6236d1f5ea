// common/field_labels.h — captions beside an editor's boxes, so that a filled box still says
// what it holds (a placeholder disappears once the user types).
//
//   labels_.place({{&editNombre, "Nombre"}, {&comboCiudad, "Ciudad"}});   // after the layout
//
// Each caption goes at the left of its box, which moves right by the caption's width.
#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ui/label.h"
#include "ui/widget.h"

namespace common {

class FieldLabels {
 public:
  explicit FieldLabels(int width = 150) : width_(width) {}
  void place(const std::vector<std::pair<ui::Widget*, std::string>>& fields);

 private:
  int width_;
  std::deque<ui::Label> labels_;  // deque: labels never move once made
};

}  // namespace common
