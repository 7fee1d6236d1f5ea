// common/like_pattern.h — the LIKE pattern of a "contains" search over typed text.
//
//   c->query("SELECT Plu FROM productos WHERE Nombre LIKE :Texto")
//       .bind("Texto", common::containsPattern(eBuscar.text()));
//
// The text is escaped for LIKE's default escape character "\", so a typed "%" or "_" matches
// only itself; the statement must not name another ESCAPE.
#pragma once
#include <string>
#include <string_view>

namespace common {

// "%" + text + "%", with "\", "%" and "_" of the text preceded by "\".
std::string containsPattern(std::string_view text);

}  // namespace common
