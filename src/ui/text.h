// ui/text.h — text helpers shared by the controls.
#pragma once
#include <string>
#include <string_view>

namespace ui {

// Upper case of ASCII and Latin-1 letters (á → Á, ñ → Ñ) in UTF-8 text; others unchanged.
std::string upperCase(std::string_view text);
// Characters (code points) of UTF-8 text; a stray continuation byte counts as none.
std::size_t characterCount(std::string_view text);
// Whether every character of UTF-8 text is within Latin-1 (U+0000 to U+00FF).
bool fitsLatin1(std::string_view text);

}  // namespace ui
