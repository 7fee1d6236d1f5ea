// report/scanner.h — characters into Pascal tokens for expressions and scripts. The parser
// drives it, because '<' opens a reference where an operand is expected and is an operator
// elsewhere. Identifiers and keywords are case-insensitive.
#pragma once
#include <string>
#include <string_view>

#include "report/value.h"

namespace report {

class Scanner {
public:
  explicit Scanner(std::string_view text, bool comments = false) : s_(text), comments_(comments) {}

  void skipBlanks();  // spaces, and comments when scanning a script
  bool atEnd();
  char peek();        // next character after blanks, or '\0'
  bool match(std::string_view symbol);   // exact symbol, e.g. ":=" or "<="
  bool matchKeyword(std::string_view keyword);  // whole word, any case
  bool peekKeyword(std::string_view keyword);
  bool peekIdentifier();
  std::string identifier();  // throws report::Error when none
  bool peekNumber();
  Value number();
  bool peekString();
  std::string string();      // 'it''s' #13#10 'more'
  std::string reference();   // after '<': text up to the matching '>'
  std::size_t position() const { return pos_; }
  void setPosition(std::size_t pos) { pos_ = pos; }
  std::string_view text() const { return s_; }
  [[noreturn]] void fail(const std::string& what) const;

private:
  std::string_view s_;
  bool comments_;
  std::size_t pos_ = 0;
};

bool isIdentifierStart(char c);
bool isIdentifierChar(char c);

}  // namespace report
