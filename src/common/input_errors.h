// common/input_errors.h — database refusals that are the user's typing, told as such.
//
//   try { save(); } catch (const db::Error& e) {
//     if (auto text = common::tooLong(e)) return ui::error(*this, *text);
//     throw;
//   }
#pragma once
#include <optional>
#include <string>

#include "db/error.h"

namespace common {

// "El dato de NombreLegal es demasiado largo." for a value longer than its column allows.
std::optional<std::string> tooLong(const db::Error& error);

}  // namespace common
