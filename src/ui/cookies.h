// ui/cookies.h — the Cookie and Set-Cookie headers. Values are percent-encoded so any text
// a screen stores comes back unchanged and cannot break the header.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace ui {

std::map<std::string, std::string, std::less<>> parseCookies(std::string_view header);
// Path "/", HttpOnly, SameSite=Strict, and Secure when the browser reached us over HTTPS;
// days <= 0 removes the cookie.
std::string setCookieHeader(std::string_view name, std::string_view value, int days, bool secure);
// The session cookie: no Max-Age, so it ends with the browser.
std::string sessionCookieHeader(std::string_view name, std::string_view value, bool secure);
std::string percentEncode(std::string_view text);
std::string percentDecode(std::string_view text);
// The value of key in a URL query ("a=1&b=x+y"), decoded; "" when absent.
std::string queryValue(std::string_view query, std::string_view key);

}  // namespace ui
