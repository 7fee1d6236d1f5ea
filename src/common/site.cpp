/*
 * Looks up a Control.ini setting, returning a shared empty string when it is absent.
 */
#include "common/site.h"

namespace common {

const std::string& Site::setting(std::string_view key) const {
  static const std::string empty;
  auto it = settings.find(key);
  return it == settings.end() ? empty : it->second;
}

}  // namespace common
