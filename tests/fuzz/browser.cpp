/*
 * Drives one browser session. send writes a readable lastRequest, arms the watchdog for the
 * duration of the client call, and then learn folds the answer into the model, sequence number,
 * newPage and errorPage. logIn clears the model, opens the page and clicks the login button with
 * both field values. finishLogin then loops: it answers message boxes, selects on the company and
 * branch forms, and fires due timers until TMainMenuForm shows or 30 s pass. answerOf turns a
 * thrown client error into an empty response, so every failure reaches callers as a status.
 */
#include "browser.h"

#include <cstdio>
#include <thread>

#include "ui/cookies.h"

namespace fuzz {

using nlohmann::json;

namespace {

// This is the deadline for the whole loop in finishLogin, measured from the moment after the login
// click.
constexpr std::chrono::seconds kLoginTime{30};

// A form that was removed or never created counts as not showing.
bool showing(const ScreenModel& model, const std::string& form) {
  auto it = model.screens().find(form);
  return it != model.screens().end() && it->second.visible;
}

}  // namespace

bool isJson(const uitest::Response& r) {
  auto type = r.headers.find("Content-Type");
  return type != r.headers.end() && type->second.starts_with("application/json");
}

uitest::Response answerOf(const std::function<uitest::Response()>& request) {
  try {
    return request();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "app_http_fuzz: %s\n", e.what());
    // The default-constructed response carries status 0, which finishLogin reports as "no answer".
    return {};
  }
}

uitest::Response Browser::send(std::string_view method, const std::string& target, std::string body,
                               const std::map<std::string, std::string>& headers) {
  // The body is cut to 600 characters and header values to 300, so reports stay bounded.
  lastRequest = std::string(method) + " " + target + " (" + std::to_string(body.size()) + " bytes) " +
                body.substr(0, 600);
  for (const auto& [name, value] : headers) lastRequest += "\n  " + name + ": " + value.substr(0, 300);
  // The watchdog holds the description only while the client call runs and is disarmed before
  // learn.
  watchdog_.arm(lastRequest);
  uitest::Response r = answerOf([&] { return client.send(method, target, std::move(body), headers); });
  watchdog_.disarm();
  learn(r);
  return r;
}

uitest::Response Browser::event(const json& e, const json& values) {
  return send("POST", "/ui/event", client.eventBody(e, values));
}

void Browser::learn(const uitest::Response& r) {
  // Both flags are reset on every answer, so they describe only the latest one. A 410 alone
  // already counts as a new page.
  newPage = r.status == 410;
  errorPage.clear();
  if (!isJson(r)) return;
  // The parse does not throw, and unparsable text gives a discarded value that fails is_object.
  json data = json::parse(r.body, nullptr, false);
  if (!data.is_object()) return;
  if (r.status == 200 && data.contains("seq") && data["seq"].is_number_unsigned())
    client.seq = data["seq"].get<std::uint64_t>();
  // A refusal's page operation (a stale token) concerns only the request that carried it.
  if (r.status == 200 || r.status == 410) newPage = model.apply(data) || newPage;
  // The error page is looked for on any JSON answer, including refusals the model did not apply.
  if (!data.contains("ops") || !data["ops"].is_array()) return;
  for (const json& op : data["ops"]) {
    std::string url = op.value("url", "");
    // The 12 characters skipped are "/ui/error?m=", so "/ui/error?m=Bad%20key" gives "Bad key".
    if (op.value("op", "") == "page" && url.starts_with("/ui/error?m="))
      errorPage = ui::percentDecode(url.substr(12));
  }
}

std::string Browser::logIn(const std::string& correo, const std::string& clave) {
  // Screens from the previous page would otherwise be mistaken for this session's forms.
  model.clear();
  lastRequest = "GET / and the start event";
  watchdog_.arm(lastRequest);
  uitest::Response start = answerOf([&] { return client.openPage(); });
  watchdog_.disarm();
  // A failed start is not learned, so the model stays empty.
  if (start.status != 200) return "the new page answered " + std::to_string(start.status);
  learn(start);
  json values = json::array({json::array({"TLoginFrame", "eCorreo", correo}),
                             json::array({"TLoginFrame", "eClave", clave})});
  uitest::Response r = event(uitest::click("TLoginFrame", "bLogin"), values);
  if (r.status != 200) return "the login click answered " + std::to_string(r.status) + ": " + r.body;
  return finishLogin();
}

// After the click: boxes to acknowledge, the company and branch to choose, timers that open
// the company; until the main window shows.
std::string Browser::finishLogin() {
  const auto deadline = Clock::now() + kLoginTime;
  while (Clock::now() < deadline) {
    if (newPage) return "the login led to another page" + (errorPage.empty() ? "" : ": " + errorPage);
    auto& questions = model.questions();
    uitest::Response r;
    // A status of -1 marks a round that sent nothing, so only a real missing answer trips the
    // status 0 check.
    r.status = -1;
    if (!questions.empty()) {
      // The question is copied before pop_front, so each box is answered once with yes. Questions
      // are handled before any form is looked at.
      Question q = questions.front();
      questions.pop_front();
      if (q.text.starts_with("ERROR")) return "the login said: " + q.text;
      r = event({{"k", "answer"}, {"id", q.id}, {"yes", true}});
    } else if (showing(model, "TMainMenuForm")) {
      return "";
    } else if (showing(model, "TSeleccionEmpresaForm")) {
      r = event(uitest::click("TSeleccionEmpresaForm", "bSeleccionar"));
    } else if (showing(model, "TSeleccionSucursalForm")) {
      r = event(uitest::click("TSeleccionSucursalForm", "bSeleccionar"));
    } else if (auto due = model.dueTimers(Clock::now()); !due.empty()) {
      std::string form = due.front().screen->name, timer = due.front().control->name;
      r = event({{"k", "timer"}, {"f", form}, {"w", timer}});
      // armedAt is restamped only on success, so a refused timer event stays due and is retried
      // next round.
      if (r.status == 200) model.fired(form, timer);
    } else {
      // Nothing is actionable yet, so the loop waits for a timer to fall due.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (r.status == 0) return "no answer";
  }
  return "the main window did not show within " + std::to_string(kLoginTime.count()) + " s";
}

}  // namespace fuzz
