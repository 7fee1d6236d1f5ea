// ui/pages.h — the HTML the server writes itself: the application page, the pages shown
// outside any screen (error, expired session, terminated session, no room for a new session)
// and the Content-Security-Policy each kind of page is served with.
#pragma once
#include <string>
#include <string_view>

namespace ui {

std::string escapeHtml(std::string_view text);
// Texts the client shows on its own, without asking the server.
struct ClientTexts {
  std::string_view ok;
  std::string_view requestTooLarge;
  std::string_view fileTooLarge;
};
std::string shellPage(std::string_view title, std::string_view token, std::string_view version,
                      const ClientTexts& texts);
std::string errorPage(std::string_view title, std::string_view errorText);
std::string expiredPage(std::string_view title);
std::string terminatedPage(std::string_view title, std::string_view message);
std::string busyPage(std::string_view title);

// The application page: its script and style sheet, pictures and session files of its own,
// pictures the client makes (data:, blob:), frames on session files, requests to itself.
extern const std::string_view kShellPolicy;
// The pages above: no script at all, their own inline style and the logo.
extern const std::string_view kServerPagePolicy;
// HTML of a screen's own in a frame: its scripts run in an origin of their own.
extern const std::string_view kHtmlFramePolicy;

}  // namespace ui
