// ui/random.h — unguessable identifiers for session ids, page tokens and file URLs.
#pragma once
#include <string>

namespace ui {

// 128 random bits from the kernel, as 32 lower-case hex digits. Throws on failure.
std::string randomToken();

}  // namespace ui
