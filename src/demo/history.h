// demo/history.h — where the demo's story begins. Its opening stock is registered at this
// moment and every other dated demo row (third parties' registration, documents) comes later,
// so that a kardex of the demo starts from the opening entries.
#pragma once
#include "db/value.h"

namespace demo {

inline constexpr db::Date kOpeningDate{2022, 12, 31};
inline constexpr db::Time kOpeningTime{false, 8, 0, 0};

}  // namespace demo
