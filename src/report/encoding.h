// report/encoding.h — text conversions for template files, which may mix UTF-8 with
// Windows-1252 bytes in one file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace report {

bool isValidUtf8(std::string_view bytes);
std::string windows1252ToUtf8(std::string_view bytes);
// UTF-8 when the bytes are valid UTF-8, else read as Windows-1252.
std::string decodeAnsiOrUtf8(std::string_view bytes);
void appendUtf8(std::string& out, std::uint32_t codePoint);
std::string utf16leToUtf8(std::string_view bytes);
// Code points of UTF-8 text; invalid bytes come out as U+FFFD.
std::u32string utf8ToCodePoints(std::string_view text);
// Latin-1 bytes of UTF-8 text; characters outside Latin-1 become '?'.
std::string utf8ToLatin1(std::string_view text);

}  // namespace report
