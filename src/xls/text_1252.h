// xls/text_1252.h — text for the sheets: UTF-8 from the database turned into the bytes each
// file format accepts.
//
//   xls::toWindows1252("Ñandú")     // "\xD1and\xFA"
//   xls::cleanUtf8("a\x01" "b")      // "a?b"
#pragma once
#include <string>
#include <string_view>

namespace xls {

// Windows-1252 bytes of UTF-8 text; a character outside that set, or a byte that is not
// valid UTF-8, becomes "?".
std::string toWindows1252(std::string_view utf8);

// Valid UTF-8 that an XML file can hold: invalid bytes and control characters other than tab,
// line feed and carriage return become "?".
std::string cleanUtf8(std::string_view utf8);

}  // namespace xls
