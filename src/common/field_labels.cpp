/*
 * Stacks editor boxes in a column and puts a caption label to the left of each one, shifting each
 * box right by the caption width.
 */
#include "common/field_labels.h"

namespace common {

void placeColumn(std::initializer_list<ui::Widget*> boxes, int left, int width, int top, int step) {
  for (ui::Widget* box : boxes) {
    // Every box gets the fixed height 28, so the default step of 34 leaves 6 pixels between boxes.
    box->setBounds(left, top, width, 28);
    top += step;
  }
}

void FieldLabels::place(const std::vector<std::pair<ui::Widget*, std::string>>& fields) {
  for (const auto& [box, caption] : fields) {
    // The label belongs to the box's parent and is named "k" plus the box's name.
    ui::Label& label = labels_.emplace_back(*box->parent(), "k" + box->name(), caption);
    label.setBounds(box->left(), box->top() + 4, width_ - 8, box->height() - 4);
    box->setBounds(box->left() + width_, box->top(), box->width(), box->height());
  }
}

}  // namespace common
