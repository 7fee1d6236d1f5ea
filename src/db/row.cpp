/*
 * Finds columns by name with a linear, case-insensitive scan; contains and indexOf both rest on
 * position.
 */
#include "db/row.h"

#include <strings.h>

#include "db/error.h"

namespace db {

std::size_t Columns::position(std::string_view name) const {
  // Lengths are compared first, so strncasecmp over name.size() compares whole names; the first
  // match wins among duplicates.
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name.size() == name.size() &&
        strncasecmp(columns_[i].name.data(), name.data(), name.size()) == 0)
      return i;
  return columns_.size();
}

bool Columns::contains(std::string_view name) const { return position(name) < columns_.size(); }

std::size_t Columns::indexOf(std::string_view name) const {
  std::size_t i = position(name);
  if (i == columns_.size()) throw Error("The result has no column \"" + std::string(name) + "\"");
  return i;
}

}  // namespace db
