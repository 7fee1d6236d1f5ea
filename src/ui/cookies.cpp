/*
 * Percent-encodes and decodes cookie and query values, splits a Cookie header into a name-to-value
 * map, and builds Set-Cookie headers. Each header carries Path=/, HttpOnly and SameSite=Strict,
 * plus Secure when asked.
 */
#include "ui/cookies.h"

#include <cctype>

#include <fmt/format.h>

namespace ui {

std::string percentEncode(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    // Only letters, digits and "-_.~" pass through; anything else, a space included, becomes
    // "%XX", so a space is "%20".
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::string percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' needs two hex digits after it, or it is kept as is: "a%41" gives "aA", while "%4" and
    // "%zz" pass through unchanged.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::map<std::string, std::string, std::less<>> parseCookies(std::string_view header) {
  std::map<std::string, std::string, std::less<>> cookies;
  while (!header.empty()) {
    auto end = header.find(';');
    std::string_view pair = header.substr(0, end);
    // After the last ';' the rest becomes empty, which ends the loop.
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    auto eq = pair.find('=');
    // Pairs with no '=' or an empty name are skipped.
    if (eq == std::string_view::npos || eq == 0) continue;
    // emplace keeps the first of duplicate names; the value is decoded but not trimmed.
    cookies.emplace(std::string(pair.substr(0, eq)), percentDecode(pair.substr(eq + 1)));
  }
  return cookies;
}

namespace {

std::string_view attributes(bool secure) {
  return secure ? "Path=/; HttpOnly; SameSite=Strict; Secure" : "Path=/; HttpOnly; SameSite=Strict";
}

}  // namespace

std::string setCookieHeader(std::string_view name, std::string_view value, int days, bool secure) {
  // A day count of zero or less sends Max-Age=0; 30 days gives 2592000 seconds.
  long long maxAge = days <= 0 ? 0 : static_cast<long long>(days) * 86400;
  return fmt::format("{}={}; Max-Age={}; {}", name, percentEncode(value), maxAge, attributes(secure));
}

// With no Max-Age, the browser keeps the cookie only for its session.
std::string sessionCookieHeader(std::string_view name, std::string_view value, bool secure) {
  return fmt::format("{}={}; {}", name, percentEncode(value), attributes(secure));
}

std::string queryValue(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    auto end = query.find('&');
    std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    // The key must be followed by '=', so "id" does not match "idx=3". "id=" matches with an empty
    // value, and the first match wins.
    if (pair.starts_with(key) && pair.size() > key.size() && pair[key.size()] == '=') {
      std::string value(pair.substr(key.size() + 1));
      // '+' turns into a space before decoding, so "%2B" still yields '+'.
      for (char& c : value)
        if (c == '+') c = ' ';
      return percentDecode(value);
    }
  }
  // A missing key also returns "", the same as an empty value.
  return {};
}

}  // namespace ui
