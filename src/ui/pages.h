// ui/pages.h — the HTML the server writes itself: the application page and the three pages
// shown outside any screen (error, expired session, terminated session).
#pragma once
#include <string>
#include <string_view>

namespace ui {

std::string escapeHtml(std::string_view text);
std::string shellPage(std::string_view title, std::string_view token, std::string_view version);
std::string errorPage(std::string_view title, std::string_view errorText);
std::string expiredPage(std::string_view title);
std::string terminatedPage(std::string_view title, std::string_view message);

}  // namespace ui
