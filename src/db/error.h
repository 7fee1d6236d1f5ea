// db/error.h — the one exception type of the data layer.
//
// The text names what failed and where (the server's message and the first words of the
// statement); it never carries a bound value, which may be a secret.
#pragma once
#include <stdexcept>
#include <string>

namespace db {

class Error : public std::runtime_error {
public:
  explicit Error(const std::string& message, unsigned code = 0)
      : std::runtime_error(message), code_(code) {}
  unsigned code() const { return code_; }  // the server's error number, 0 when not from it

private:
  unsigned code_;
};

// The server refused a row because a unique key already holds its value (ER_DUP_ENTRY).
bool isDuplicateKey(const Error& error);

// The server chose this transaction as a deadlock victim and rolled it back (ER_LOCK_DEADLOCK).
bool isDeadlock(const Error& error);

// The first words of a statement, for error texts and logs.
std::string statementHead(std::string_view sql);

}  // namespace db
