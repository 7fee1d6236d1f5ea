/*
 * Reads one section of an INI file into a map from lower-cased key to value. The whole file is
 * loaded as bytes, a leading UTF-8 byte-order mark is dropped, and text that fails the UTF-8 check
 * is re-encoded from Windows-1252 before any line is parsed, so every key and value handed back is
 * UTF-8. The lines are then scanned once, with a flag tracking whether the latest section header
 * matches the wanted name.
 */
#include "server/ini_file.h"

#include <fstream>
#include <sstream>

#include "common/text_case.h"

namespace server {

namespace {

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // Lead bytes 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx give sequence lengths 1 to 4. Any other
    // byte, such as a stray continuation byte, gives 0 and fails the check.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    // A Windows-1252 é (0xE9) reads as a 3-byte lead, so a following plain letter such as 0x6C,
    // whose top bits are 01 and not 10, fails here and sends the whole file to fromWindows1252.
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// Windows-1252 to UTF-8; the 0x80-0x9F block has its own letters.
std::string fromWindows1252(std::string_view s) {
  static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (unsigned char c : s) {
    // Bytes 0x80 to 0x9F are looked up in the table, and every other byte keeps its own value as
    // its code point. All table values are below 0x10000, so three output bytes are always enough.
    char32_t u = c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      // Example: 0xE9 gives 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<IniSection> readIniSection(const std::filesystem::path& file, std::string_view section) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  if (!validUtf8(text)) text = fromWindows1252(text);

  IniSection values;
  std::string wanted = lowerAscii(section);
  bool inSection = false;
  std::istringstream lines(text);
  for (std::string raw; std::getline(lines, raw);) {
    std::string line = common::trimmed(raw);
    // Only a leading ';' marks a comment, so a ';' after a value stays part of that value.
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      // Each header resets the flag, so a later header with the same name reopens the section and
      // its keys join the same map. The name is compared after trimming, and only ASCII letters
      // are folded to lower case.
      inSection = lowerAscii(common::trimmed(line.substr(1, line.size() - 2))) == wanted;
      continue;
    }
    // Only the first '=' splits the line, so a value may itself contain '='. Lines without one,
    // and any line outside the wanted section, are skipped.
    auto equals = line.find('=');
    if (!inSection || equals == std::string::npos) continue;
    std::string key = lowerAscii(common::trimmed(line.substr(0, equals)));
    std::string value = common::trimmed(line.substr(equals + 1));
    // One pair of matching quotes is removed, so "x" becomes x. Mismatched ends, as in "x', stay
    // as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    values.emplace(std::move(key), std::move(value));  // the first occurrence wins
  }
  // A file that lacks the section yields an empty map, not nullopt.
  return values;
}

}  // namespace server
