/*
 * Converts text among UTF-8, Windows-1252, UTF-16LE, code points and Latin-1. utf8SequenceLength
 * is the one UTF-8 validator: isValidUtf8 stops at the first invalid sequence, while
 * utf8ToCodePoints puts U+FFFD for each bad byte and goes on at the next byte. appendUtf8 is the
 * encoder the other conversions write through. decodeAnsiOrUtf8 decides for the whole input at
 * once, so a single invalid sequence makes every byte read as Windows-1252.
 */
#include "report/encoding.h"

namespace report {
namespace {

// Windows-1252 0x80..0x9F; 0 marks the five undefined positions, kept as the C1 control.
constexpr std::uint16_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the UTF-8 sequence starting at `i`, or 0 when it is not a valid one.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i, std::uint32_t* codePoint) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t length;
  std::uint32_t cp;
  if (b0 < 0x80) {
    if (codePoint) *codePoint = b0;
    return 1;
  }
  // The lead byte sets the length: 110xxxxx two, 1110xxxx three, 11110xxx four; a stray
  // continuation byte or a lead byte of 0xF8 and up is invalid.
  if ((b0 & 0xE0) == 0xC0) length = 2, cp = b0 & 0x1F;
  else if ((b0 & 0xF0) == 0xE0) length = 3, cp = b0 & 0x0F;
  else if ((b0 & 0xF8) == 0xF0) length = 4, cp = b0 & 0x07;
  else return 0;
  // A sequence cut off by the end of the text is invalid.
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length, this rejects overlong forms (C0 80 decodes to 0, under 0x80), values past
  // U+10FFFF and surrogate code points.
  static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (codePoint) *codePoint = cp;
  return length;
}

}  // namespace

// Writes one to four bytes by the value's range: U+00E9 gives 0xC3 then 0xA9, and values from
// 0x10000 up take four bytes.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = utf8SequenceLength(bytes, i, nullptr);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  // High bytes take two or three UTF-8 bytes each, so some room for growth is reserved.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes 0x80 to 0x9F go through the table unless its entry is 0; every other byte is its own
    // code point.
    if (b >= 0x80 && b < 0xA0 && kHigh1252[b - 0x80] != 0) appendUtf8(out, kHigh1252[b - 0x80]);
    else appendUtf8(out, b);
  }
  return out;
}

std::string decodeAnsiOrUtf8(std::string_view bytes) {
  return isValidUtf8(bytes) ? std::string(bytes) : windows1252ToUtf8(bytes);
}

std::string utf16leToUtf8(std::string_view bytes) {
  std::string out;
  // Reads two bytes per unit, low byte first; an odd final byte is not read.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t unit = static_cast<unsigned char>(bytes[i]) |
                         (static_cast<unsigned char>(bytes[i + 1]) << 8);
    // A high surrogate followed by a low one forms one code point: D83D then DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its pair is written as it stands.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const std::uint32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                                (static_cast<unsigned char>(bytes[i + 3]) << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    appendUtf8(out, unit);
  }
  return out;
}

std::u32string utf8ToCodePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0xFFFD;
    const std::size_t length = utf8SequenceLength(text, i, &cp);
    out += length ? cp : 0xFFFD;
    // After a bad byte the scan resumes one byte on.
    i += length ? length : 1;
  }
  return out;
}

std::string utf8ToLatin1(std::string_view text) {
  std::string out;
  // Bytes that became U+FFFD also end as '?'.
  for (char32_t cp : utf8ToCodePoints(text)) out += cp < 0x100 ? static_cast<char>(cp) : '?';
  return out;
}

}  // namespace report
