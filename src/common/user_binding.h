// common/user_binding.h — a user may be bound to one company and one branch; the word
// "Todas" in usuarios.Empresa / usuarios.Sucursal means not bound. So no company or branch
// may be called by one of the binding words.
//
//   if (common::isBoundToCompany(ctx)) return ui::error(*this, "Usted no tiene permitido cambiar de empresa.");
#pragma once
#include <string>
#include <string_view>

#include "common/session_context.h"
#include "db/row.h"

namespace common {

inline constexpr std::string_view kUnbound = "Todas";

bool isBoundToCompany(const db::Row& usuario);
bool isBoundToBranch(const db::Row& usuario);
// The session's user; a session without a user counts as bound, so nothing is opened to it.
bool isBoundToCompany(const SessionContext& ctx);
bool isBoundToBranch(const SessionContext& ctx);

// The refusal text (without "ERROR: ") for naming a company or branch with a binding word
// ("Todas", "Todos", in any case and with blanks around), or "" when the name may be used.
std::string reservedNameRefusal(std::string_view nombre);

}  // namespace common
