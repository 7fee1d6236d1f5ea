// fuzz/browser.h — one browser's session of the application over HTTP: the client with its
// cookie, token and sequence number, the screens learned from every answer, and a login done
// the browser's way (page, start event, the login frame's values and click, then the boxes,
// the company and branch choices and the timers the server arms, until the main window shows).
//
//   fuzz::Browser browser(port, watchdog);
//   if (std::string why = browser.logIn(correo, clave); !why.empty()) fail(why);
//   browser.event(uitest::click("TMainMenuForm", "kInventario"));
#pragma once
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "screen_model.h"
#include "ui/http_client.h"
#include "watchdog.h"

namespace fuzz {

class Browser {
 public:
  Browser(unsigned short port, Watchdog& watchdog) : client(port), watchdog_(watchdog) {}

  // Sends as it is; a 200 JSON answer moves the sequence number on and teaches the model.
  uitest::Response send(std::string_view method, const std::string& target, std::string body = {},
                        const std::map<std::string, std::string>& headers = {});
  uitest::Response event(const nlohmann::json& e, const nlohmann::json& values = nlohmann::json::array());
  // Opens a new page (ending this session) and logs in; "" when the main window shows,
  // otherwise what went wrong.
  std::string logIn(const std::string& correo, const std::string& clave);

  uitest::HttpClient client;
  ScreenModel model;
  bool newPage = false;      // the last answer sent the browser to another page
  std::string errorPage;     // the message of the error page the last answer led to, if any
  std::string lastRequest;   // what the last request was, for reports

 private:
  void learn(const uitest::Response& r);
  std::string finishLogin();

  Watchdog& watchdog_;
};

// Whether the answer is JSON (the toolkit's answers to events are).
bool isJson(const uitest::Response& r);

// Runs a request of the client; a connection the server refuses or drops reads as no answer
// (status 0), which the caller reports.
uitest::Response answerOf(const std::function<uitest::Response()>& request);

}  // namespace fuzz
