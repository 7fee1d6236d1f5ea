/*
 * Appends each row's first column as text after the leading items, dropping empty texts only under
 * Blanks::Skip.
 */
#include "common/choice_items.h"

namespace common {

std::vector<std::string> columnItems(db::Query query, std::vector<std::string> leading, Blanks blanks) {
  for (const db::Row& row : query.all()) {
    std::string text = row[0].text();
    if (blanks == Blanks::Keep || !text.empty()) leading.push_back(std::move(text));
  }
  return leading;
}

}  // namespace common
