/*
 * Checks names that will be spliced into SQL text, and builds an Identifier only from a name that
 * passes.
 */
#include "db/identifier.h"

#include <algorithm>
#include <cctype>

#include "db/error.h"

namespace db {

bool Identifier::isValid(std::string_view name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

Identifier Identifier::checked(std::string_view name) {
  // The Error carries code 0, as the server was never asked.
  if (!isValid(name))
    throw Error("\"" + std::string(name) +
                "\" cannot be used as a name in the database: only letters, digits and _ "
                "(1 to 64 characters) are allowed");
  return Identifier(std::string(name));
}

}  // namespace db
