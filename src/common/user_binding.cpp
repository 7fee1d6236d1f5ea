/*
 * Tells whether a user row or a session is bound to a company or branch, and refuses the binding
 * words as names.
 */
#include "common/user_binding.h"

#include <algorithm>
#include <cctype>

#include "common/text_case.h"

namespace common {

namespace {
// Only the exact text "Todas" means unbound; this comparison is case-sensitive.
bool bound(std::string_view value) { return value != kUnbound; }

bool sameWord(std::string_view a, std::string_view b) {
  // Case is folded per byte in ASCII only, so accented letters must match exactly.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}
}  // namespace

bool isBoundToCompany(const db::Row& usuario) { return bound(usuario.text("Empresa")); }
bool isBoundToBranch(const db::Row& usuario) { return bound(usuario.text("Sucursal")); }
bool isBoundToCompany(const SessionContext& ctx) { return bound(ctx.usuario("Empresa")); }
bool isBoundToBranch(const SessionContext& ctx) { return bound(ctx.usuario("Sucursal")); }

std::string reservedNameRefusal(std::string_view nombre) {
  std::string limpio = trimmed(nombre);
  for (std::string_view word : {std::string_view("Todas"), std::string_view("Todos")})
    if (sameWord(limpio, word))
      return "El nombre \"" + limpio + "\" está reservado para los usuarios sin empresa o sucursal fija. Use otro nombre.";
  return {};
}

}  // namespace common
