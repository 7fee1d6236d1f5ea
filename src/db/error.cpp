/*
 * Tests server error numbers and shortens SQL text for messages.
 */
#include "db/error.h"

#include <cctype>

namespace db {

namespace {
constexpr unsigned kDuplicateEntry = 1062;
constexpr unsigned kDeadlock = 1213;
}  // namespace

bool isDuplicateKey(const Error& error) { return error.code() == kDuplicateEntry; }

bool isDeadlock(const Error& error) { return error.code() == kDeadlock; }

std::string statementHead(std::string_view sql) {
  std::string head;
  bool space = false;
  for (char c : sql) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // Runs of blanks become one space, and only between words: leading and trailing blanks are
      // dropped, so "  SELECT\n  a " gives "SELECT a".
      space = !head.empty();
      continue;
    }
    if (space) head += ' ';
    space = false;
    head += c;
    if (head.size() >= 60) return head + "...";
  }
  return head;
}

}  // namespace db
