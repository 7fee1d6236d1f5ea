/*
 * Converts UTF-8 text either to Windows-1252 bytes or to UTF-8 an XML file can hold. Both share
 * one decoder that reads one character at a time and rejects bad sequences. Each invalid byte
 * gives one '?', and the scan then moves on by one byte.
 */
#include "xls/text_1252.h"

#include <array>
#include <cstdint>

namespace xls {

namespace {

// Code points of 0x80..0x9F in Windows-1252; 0 where the byte is unassigned.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one character at `at`; returns its length in bytes, 0 for an invalid sequence.
std::size_t decode(std::string_view s, std::size_t at, char32_t& code) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(at);
  // Example: ñ is C3 B1. Since 0xC3 >> 5 is 6, the length is two bytes; 0xC3 & (0x7F >> 2) leaves
  // 3, and (3 << 6) | 0x31 gives 0xF1.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > s.size()) return 0;
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, values past U+10FFFF and surrogates.
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

char to1252(char32_t code) {
  // Code points below 0x80 and from 0xA0 to 0xFF are the same byte in both sets, so 0xF1 becomes
  // byte 0xF1.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  // Otherwise the byte is 0x80 plus the table position that holds the code point.
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == code) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::string toWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    std::size_t length = decode(utf8, at, code);
    out += length ? to1252(code) : '?';
    at += length ? length : 1;
  }
  return out;
}

std::string cleanUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    std::size_t length = decode(utf8, at, code);
    // On an invalid sequence, code stays 0 and counts as a control, so both cases give '?'.
    bool control = code < 0x20 && code != '\t' && code != '\n' && code != '\r';
    if (length && !control) out.append(utf8.substr(at, length));
    else out += '?';
    at += length ? length : 1;
  }
  return out;
}

}  // namespace xls
