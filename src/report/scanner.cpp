/*
 * Turns expression and script text into Pascal tokens on demand. The parser asks with peek,
 * peekKeyword, peekIdentifier, peekNumber or peekString, then consumes with match or the matching
 * reader, all moving one cursor pos_ over a borrowed string_view that must outlive the scanner.
 * Most entry points call skipBlanks first, and in comment mode that also skips comments. reference
 * does not, because it reads raw text right after '<'.
 */
#include "report/scanner.h"

#include <cctype>
#include <charconv>

#include "report/encoding.h"
#include "report/error.h"
#include "report/node.h"

namespace report {

bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void Scanner::fail(const std::string& what) const {
  std::size_t line = 1;
  for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i) line += s_[i] == '\n';
  if (comments_) throw Error(what + " at line " + std::to_string(line));
  // A generated expression may be megabytes long; its start is enough to find it.
  constexpr std::size_t kQuoted = 80;
  const std::string quoted = s_.size() <= kQuoted ? std::string(s_) : std::string(s_.substr(0, kQuoted)) + "...";
  throw Error(what + " in \"" + quoted + "\"");
}

// Loops because a comment may be followed by more spaces and more comments. A "//" comment stops
// on its newline, which the next whitespace pass eats. An unterminated "{" or "(*" comment
// swallows the rest of the text. Without comment mode, '{' is an ordinary character.
void Scanner::skipBlanks() {
  for (;;) {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    if (!comments_ || pos_ >= s_.size()) return;
    if (s_.substr(pos_, 2) == "//") {
      const std::size_t end = s_.find('\n', pos_);
      pos_ = end == std::string_view::npos ? s_.size() : end;
    } else if (s_[pos_] == '{') {
      const std::size_t end = s_.find('}', pos_);
      pos_ = end == std::string_view::npos ? s_.size() : end + 1;
    } else if (s_.substr(pos_, 2) == "(*") {
      const std::size_t end = s_.find("*)", pos_);
      pos_ = end == std::string_view::npos ? s_.size() : end + 2;
    } else {
      return;
    }
  }
}

bool Scanner::atEnd() {
  skipBlanks();
  return pos_ >= s_.size();
}

char Scanner::peek() {
  skipBlanks();
  return pos_ < s_.size() ? s_[pos_] : '\0';
}

// Case-sensitive and with no word boundary, so trying "<" before "<=" would consume only the first
// character.
bool Scanner::match(std::string_view symbol) {
  skipBlanks();
  if (s_.substr(pos_, symbol.size()) != symbol) return false;
  pos_ += symbol.size();
  return true;
}

// The character after the word must not continue an identifier, so "end" does not match "endif",
// while a word that runs to the end of the text matches. substr stops at the end, so a shorter
// tail just compares unequal.
bool Scanner::peekKeyword(std::string_view keyword) {
  skipBlanks();
  const std::string_view word = s_.substr(pos_, keyword.size());
  return equalsIgnoreCase(word, keyword) &&
         (pos_ + keyword.size() >= s_.size() || !isIdentifierChar(s_[pos_ + keyword.size()]));
}

bool Scanner::matchKeyword(std::string_view keyword) {
  if (!peekKeyword(keyword)) return false;
  pos_ += keyword.size();
  return true;
}

bool Scanner::peekIdentifier() { return isIdentifierStart(peek()); }

std::string Scanner::identifier() {
  if (!peekIdentifier()) fail("expected a name");
  const std::size_t start = pos_;
  while (pos_ < s_.size() && isIdentifierChar(s_[pos_])) ++pos_;
  return std::string(s_.substr(start, pos_ - start));
}

// '$' counts only with a hex digit right after it, so a lone '$' is not a number.
bool Scanner::peekNumber() {
  const char c = peek();
  return std::isdigit(static_cast<unsigned char>(c)) ||
         (c == '$' && pos_ + 1 < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_ + 1])));
}

// Plain digits and hex like "$FF" (255) give an int64; a fraction or exponent gives a double, so
// "1.5e3" is 1500.0. A '.' or 'e' without digits after it is left for the caller, so "2e" yields
// integer 2. Decimal digits too large for int64 fail from_chars and are read as a double.
Value Scanner::number() {
  skipBlanks();
  if (s_[pos_] == '$') {
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(s_.data() + pos_ + 1, s_.data() + s_.size(), n, 16);
    pos_ = static_cast<std::size_t>(end - s_.data());
    return n;
  }
  const std::size_t start = pos_;
  while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  bool isFloat = false;
  if (pos_ + 1 < s_.size() && s_[pos_] == '.' && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1]))) {
    isFloat = true;
    ++pos_;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
    std::size_t p = pos_ + 1;
    if (p < s_.size() && (s_[p] == '+' || s_[p] == '-')) ++p;
    if (p < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p]))) {
      isFloat = true;
      pos_ = p;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
  }
  const std::string text(s_.substr(start, pos_ - start));
  if (!isFloat) {
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error == std::errc()) return n;
  }
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

bool Scanner::peekString() {
  const char c = peek();
  return c == '\'' || (c == '#' && pos_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])));
}

// Joins adjacent pieces into one string, so 'it''s'#13#10 becomes it's followed by CR LF. Each
// #code is appended as UTF-8. Blanks are not skipped between pieces, so a space ends the string.
std::string Scanner::string() {
  skipBlanks();
  std::string out;
  for (;;) {
    if (pos_ < s_.size() && s_[pos_] == '\'') {
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) fail("unterminated string");
        if (s_[pos_] == '\'') {
          if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
            out += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        out += s_[pos_++];
      }
    } else if (pos_ + 1 < s_.size() && s_[pos_] == '#' && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1]))) {
      ++pos_;
      std::uint32_t code = 0;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) code = code * 10 + (s_[pos_++] - '0');
      appendUtf8(out, code);
    } else {
      return out;
    }
  }
}

// Reads from the current position, which the caller has moved past '<', up to the first '>'. Only
// spaces are trimmed, so "< Table.Field >" gives "Table.Field".
std::string Scanner::reference() {
  const std::size_t end = s_.find('>', pos_);
  if (end == std::string_view::npos) fail("'<' without '>'");
  std::string name(s_.substr(pos_, end - pos_));
  pos_ = end + 1;
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace report
