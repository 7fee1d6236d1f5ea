/*
 * Recognizes the database's "data too long" error by its code and rewrites it as a Spanish message
 * that names the offending column.
 */
#include "common/input_errors.h"

namespace common {

namespace {
constexpr unsigned kDataTooLong = 1406;
}

std::optional<std::string> tooLong(const db::Error& error) {
  if (error.code() != kDataTooLong) return std::nullopt;
  std::string text = error.what();
  auto open = text.find('\'');
  // The column is taken from the text between the first two single quotes of the error message. If
  // either quote is missing, the message says "uno de los campos" instead.
  auto close = open == std::string::npos ? open : text.find('\'', open + 1);
  std::string column = close == std::string::npos ? "uno de los campos" : text.substr(open + 1, close - open - 1);
  return "El dato de " + column + " es demasiado largo.";
}

}  // namespace common
