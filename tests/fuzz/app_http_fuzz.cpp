// Random and mutated requests against the application server itself (the program the browser
// journeys run, as a child process on the test database), through a logged-in session of a
// small account of the fuzzer's own. It learns the screens from every answer and sends mostly
// what they take (clicks that open menus and windows, edits left with random texts and
// numbers, list and combo choices, grid rows, sorts and cell edits, keys, answers, timers,
// uploads), mixed with mutated, malformed and deeply nested requests, stale targets, foreign
// cookies and broken HTTP. Every request must be answered (any status) or, when it is not
// HTTP, closed; the server must stay up, and at the end a new page, a login and a plain click
// must still work.
//
//   app_http_fuzz [ITERATIONS [SEED]]      (ctest runs a short fixed-seed run)
//
// By hand, on a start folder prepared as ./test.sh does (Control.ini and a running MariaDB):
//   VQ_TEST_START_FOLDER=/dev/shm/velquor-test.X build/tests/fuzz/app_http_fuzz 20000 7
// The account, named after the seed, is made afresh for every run (so that a seed replays the
// same run) and removed at the end. A failure prints the seed, the iteration, the request and
// the end of the server's log; error pages that handlers led to are listed at the end without
// failing the run.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_process.h"
#include "browser.h"
#include "fuzz_account.h"
#include "support/test_database.h"
#include "ui/cookies.h"
#include "ui/request_mutation.h"

namespace {

using nlohmann::json;
using fuzz::Clock;

const std::vector<std::string> kKinds = {"click", "dblclick", "change", "enter", "exit", "key", "timer", "load",
                                         "rows", "sort", "edit", "upload", "custom", "answer", "close",
                                         "resize", "start", "nada"};
const std::vector<std::string> kKeys = {"Escape", "F2", "F3", "F4", "F6", "F7", "Insert", "Delete", "Home",
                                        "Enter", "."};
const std::vector<std::string> kTexts = {"", "0", "1", "-1", "12.5", "1,5", "1e308", "-0", "NaN",
                                         "99999999999999999999", "0.005", "abc", "31/12/2025", "29/02/2023",
                                         "Ñandú con tilde á é", "' OR '1'='1", "%", "_", "\\", "   ",
                                         "<b>x</b>", "Bodega;DROP", "../../Control.ini"};
// Timers that count longer (a clock updated hourly) are not waited for.
constexpr std::chrono::milliseconds kLongestTimer{3000};
constexpr const char* kDeepMark = "@DEEP@";
constexpr std::string_view kDeepText = "\"@DEEP@\"";

// An event and the values that go with it, as the browser would send them.
struct Action {
  json event;
  json values = json::array();
};

class Fuzzer {
 public:
  Fuzzer(fuzz::AppProcess& app, fuzz::Watchdog& watchdog, fuzz::Account& account, std::string picture,
         std::uint32_t seed, std::atomic<int>& iteration)
      : rng_(seed), app_(app), watchdog_(watchdog), account_(account), browser_(app.port(), watchdog),
        picture_(std::move(picture)), seed_(seed), iteration_(iteration) {}

  bool run(int iterations) {
    if (!logIn(browser_)) return false;
    for (iteration_ = 0; iteration_ < iterations; ++iteration_)
      if (!step()) return false;
    return finalCheck();
  }

  void report() const {
    std::string counts;
    for (const auto& [status, n] : statuses_) counts += " " + std::to_string(status) + ":" + std::to_string(n);
    std::printf("app_http_fuzz: seed %u, %d iterations, %d logins (%d after renewing the account); statuses%s\n",
                seed_, iteration_.load(), logins_, renewals_, counts.c_str());
    std::printf("app_http_fuzz: forms reached:");
    for (const std::string& form : browser_.model.seenForms()) std::printf(" %s", form.c_str());
    std::printf("\n");
    for (const auto& [message, where] : errorPages_)
      std::printf("app_http_fuzz: error page \"%s\" first at %s\n", message.c_str(), where.c_str());
  }

 private:
  int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return pick(100) < percent; }
  template <class List>
  const auto& any(const List& items) {
    auto it = items.begin();
    std::advance(it, pick(static_cast<int>(items.size())));
    return *it;
  }

  // ---- what the screens take ----

  std::string randomBytes(int most) {
    std::string bytes;
    for (int i = pick(most); i > 0; --i) bytes += static_cast<char>(pick(256));
    return bytes;
  }

  std::string textFor(std::size_t maxLength) {
    const std::size_t longest = maxLength ? maxLength : 300;
    switch (pick(6)) {
      case 0: return randomBytes(30);  // often not UTF-8
      case 1: return std::string(static_cast<std::size_t>(pick(static_cast<int>(longest) + 2)), 'W');
      case 2: return std::to_string(pick(2000000) - 1000000) + (chance(50) ? "" : "." + std::to_string(pick(1000)));
      case 3: {
        char date[40];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", pick(33), pick(14), 1990 + pick(50));
        return date;
      }
      default: return any(kTexts);
    }
  }

  json scalar() {
    switch (pick(8)) {
      case 0: return nullptr;
      case 1: return chance(50);
      case 2: return std::numeric_limits<std::int64_t>::min();
      case 3: return std::numeric_limits<std::uint64_t>::max();
      case 4: return -1;
      case 5: return 1e308;
      case 6: return pick(3000);
      default: return textFor(40);
    }
  }

  json randomValue(int depth = 0) {
    if (depth > 3 || chance(70)) return chance(8) ? json(kDeepMark) : scalar();
    json out = chance(50) ? json::array() : json::object();
    for (int i = pick(4); i > 0; --i) {
      if (out.is_array()) out.push_back(randomValue(depth + 1));
      else out[textFor(8)] = randomValue(depth + 1);
    }
    return out;
  }

  // One of the events the control takes, else nothing (its value then waits for the next one).
  // A kind listed twice is picked twice as often.
  std::optional<std::string> takenOf(const fuzz::Control& c, std::initializer_list<const char*> kinds) {
    std::vector<std::string> taken;
    for (const char* kind : kinds)
      if (c.events.count(kind)) taken.push_back(kind);
    if (taken.empty()) return std::nullopt;
    return any(taken);
  }

  std::optional<Action> withValue(const std::string& form, const fuzz::Control& c, json value,
                                  std::initializer_list<const char*> kinds) {
    json entry = json::array({form, c.name, std::move(value)});
    auto kind = takenOf(c, kinds);
    if (!kind) {
      unsent_.push_back(std::move(entry));
      return std::nullopt;
    }
    return Action{{{"k", *kind}, {"f", form}, {"w", c.name}}, json::array({std::move(entry)})};
  }

  std::optional<Action> gridAction(const std::string& form, const fuzz::Control& c) {
    json e = {{"f", form}, {"w", c.name}};
    const int rows = static_cast<int>(c.rows);
    switch (pick(5)) {
      case 0:
        e["k"] = "rows";
        e["start"] = pick(rows + 1);
        e["count"] = pick(100) + 1;
        return Action{e};
      case 1:
        if (rows == 0 || c.columns.empty() || !c.events.count("edit")) break;
        {
          const fuzz::Column& col = any(c.columns);
          if (col.editor.empty()) break;
          const bool choice = col.options.is_array() && !col.options.empty() && chance(70);
          json text = choice ? any(col.options) : json(textFor(0));
          if (!text.is_string()) text = text.dump();
          e.update({{"k", "edit"}, {"row", pick(rows)}, {"field", col.field}, {"text", text}});
          return Action{e};
        }
      case 2:
        if (c.columns.empty()) break;
        e.update({{"k", "sort"}, {"field", any(c.columns).field}});
        if (chance(50)) e["desc"] = chance(50);
        return Action{e};
      default:
        break;
    }
    auto kind = takenOf(c, {"click", "dblclick", "change", "enter", "exit"});
    if (!kind || rows == 0) return std::nullopt;
    e["k"] = *kind;
    e["row"] = pick(rows);
    return Action{e, json::array({json::array({form, c.name, e["row"]})})};
  }

  std::optional<Action> controlAction(const fuzz::Target& t) {
    const std::string& form = t.screen->name;
    const fuzz::Control& c = *t.control;
    if (!c.keys.empty() && chance(12))
      return Action{{{"k", "key"}, {"f", form}, {"w", c.name}, {"key", any(c.keys)}}};
    const int items = static_cast<int>(c.items.size());
    if (c.kind == "edit" || c.kind == "memo" || c.kind == "date")
      return withValue(form, c, textFor(c.maxLength), {"exit", "change", "enter", "exit", "exit"});
    if (c.kind == "combo") {
      int index = items == 0 || (!c.listOnly && chance(30)) ? -1 : pick(items);
      return withValue(form, c, json::array({index, index >= 0 ? c.items[index] : textFor(60)}), {"change"});
    }
    if (c.kind == "list")
      return withValue(form, c, items ? json::array({pick(items)}) : json::array(), {"change", "click", "dblclick"});
    if (c.kind == "check") return withValue(form, c, chance(50), {"click", "change"});
    if (c.kind == "tabs") {
      int sheets = 0;
      for (const auto& [name, other] : t.screen->controls) sheets += other.container == c.name && other.kind == "tab";
      return withValue(form, c, pick(sheets), {"change"});
    }
    if (c.kind == "grid") return gridAction(form, c);
    if (c.kind == "upload") return std::nullopt;  // uploads go their own way
    auto kind = takenOf(c, {"click", "click", "click", "dblclick", "change", "enter", "exit", "load"});
    if (!kind) return std::nullopt;
    return Action{{{"k", *kind}, {"f", form}, {"w", c.name}}};
  }

  // Keys, closing and the page's own named events, for a whole window.
  Action screenAction(const fuzz::Screen& s) {
    switch (pick(10)) {
      case 0: case 1: case 2:
        if (!s.main) return Action{{{"k", "close"}, {"f", s.name}}};
        [[fallthrough]];
      case 3:
        if (!s.custom.empty())
          return Action{{{"k", "custom"}, {"f", s.name}, {"name", any(s.custom)}, {"params", {{"a", scalar()}}}}};
        [[fallthrough]];
      default: {
        std::string key = !s.keys.empty() && chance(70) ? any(s.keys) : s.main ? any(kKeys) : std::string("Escape");
        return Action{{{"k", "key"}, {"f", s.name}, {"key", key}}};
      }
    }
  }

  // Mostly boxes first and timers (as the browser does), else a random reachable control.
  std::optional<Action> nextAction() {
    auto& questions = browser_.model.questions();
    if (!questions.empty() && chance(90))
      return Action{{{"k", "answer"}, {"id", questions.front().id}, {"yes", chance(50)}}};
    auto timers = browser_.model.runningTimers();
    std::erase_if(timers, [](const fuzz::Target& t) { return t.control->interval > kLongestTimer.count(); });
    if (!timers.empty() && chance(40)) {
      // Waiting for the timer, rather than firing those that happen to be due, keeps a seed's
      // run the same whatever the machine's speed.
      const fuzz::Target& t = any(timers);
      std::this_thread::sleep_until(t.control->dueAt());
      return Action{{{"k", "timer"}, {"f", t.screen->name}, {"w", t.control->name}}};
    }
    auto screens = browser_.model.reachableScreens();
    if (!screens.empty() && chance(5)) return screenAction(*any(screens));
    auto targets = browser_.model.reachable();
    for (int tries = 0; tries < 8 && !targets.empty(); ++tries)
      if (auto action = controlAction(any(targets))) return action;
    return std::nullopt;
  }

  // ---- requests ----

  bool step() {
    const int roll = pick(100);
    if (roll < 62) return explore();
    if (roll < 70) return post(mutate(bodyOf(nextAction().value_or(strayAction()))));
    if (roll < 77) return post(bodyOf(strayAction()));
    if (roll < 80) return post(deepBody());
    if (roll < 85) return upload();
    if (roll < 89) return raw();
    if (roll < 92) return foreignCookie();
    if (roll < 96) return get();
    if (roll < 97) return relogin();
    return explore();
  }

  bool explore() {
    auto action = nextAction();
    if (!action) return idle();
    const json event = action->event;
    // Values changed earlier without an event of their own go with this one.
    json values = std::exchange(unsent_, json::array());
    values.insert(values.end(), action->values.begin(), action->values.end());
    action->values = std::move(values);
    uitest::Response r = browser_.send("POST", "/ui/event", bodyOf(*action));
    // The box closes with its answer, or when the server has no such box (any more).
    auto& questions = browser_.model.questions();
    if (event["k"] == "answer" && !questions.empty() &&
        (r.status == 200 || r.body.find("no pending message") != std::string::npos))
      questions.pop_front();
    if (r.status == 200 && event["k"] == "timer") browser_.model.fired(event["f"], event["w"]);
    return answeredOk(r);
  }

  // Nothing to touch: wait for the next timer a little, or start over.
  bool idle() {
    if (!browser_.model.reachableScreens().empty() || !browser_.model.questions().empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return true;
    }
    return relogin();
  }

  std::string bodyOf(const Action& action) {
    json seq = chance(97) ? json(browser_.client.seq + 1) : chance(50) ? json(browser_.client.seq) : scalar();
    std::string text = json{{"t", browser_.client.token}, {"seq", seq}, {"v", action.values}, {"e", action.event}}
                           .dump(-1, ' ', false, json::error_handler_t::replace);
    for (auto at = text.find(kDeepText); at != std::string::npos; at = text.find(kDeepText))
      text.replace(at, kDeepText.size(), deepText());
    return text;
  }

  // An event in a wrong shape or for a stale target: names seen in this run, random kinds and
  // arguments of the wrong types.
  Action strayAction() {
    const auto& forms = browser_.model.seenForms();
    const auto& controls = browser_.model.seenControls();
    json e = {{"k", chance(95) ? json(any(kKinds)) : randomValue()}};
    if (!forms.empty() && chance(95)) e["f"] = any(forms);
    if (!controls.empty() && chance(85)) e["w"] = any(controls);
    for (const char* field : {"key", "start", "count", "row", "field", "text", "desc", "id", "yes", "name",
                              "params", "pw", "ph"})
      if (chance(15)) e[field] = randomValue();
    Action action{e};
    if (!forms.empty() && !controls.empty())
      for (int i = pick(3); i > 0; --i)
        action.values.push_back(chance(90) ? json::array({any(forms), any(controls), randomValue()}) : randomValue());
    return action;
  }

  // Arrays or objects nested deep, as text (a json value that deep would not even print).
  std::string deepText() {
    return uitest::nestedJson([this](int n) { return pick(n); });
  }

  std::string deepBody() {
    Action action = nextAction().value_or(strayAction());
    if (chance(50)) action.event[chance(50) ? "params" : "text"] = kDeepMark;
    else action.values.push_back(json::array({action.event.value("f", ""), action.event.value("w", ""), kDeepMark}));
    return bodyOf(action);
  }

  std::string mutate(std::string text) {
    return uitest::mutateRequest(std::move(text), [this](int n) { return pick(n); });
  }

  bool post(std::string body) { return answeredOk(browser_.send("POST", "/ui/event", std::move(body))); }

  // A picture, a broken picture, a picture that claims a huge size, a spreadsheet-like text
  // or noise, to an upload control of the screens when there is one.
  std::string uploadBytes() {
    switch (pick(5)) {
      case 0: return picture_;
      case 1: return picture_.substr(0, static_cast<std::size_t>(pick(static_cast<int>(picture_.size()) + 1)));
      case 2: {
        std::string jpeg = "\xff\xd8\xff\xc0\x00\x11\x08\x9c\x40\x9c\x40\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01";
        return jpeg + randomBytes(300) + "\xff\xd9";
      }
      case 3: return "Codigo;Nombre;Precio\n" + textFor(20) + ";" + textFor(40) + ";" + textFor(12) + "\n";
      default: return randomBytes(chance(80) ? 1500 : 40000);
    }
  }

  bool upload() {
    std::vector<fuzz::Target> uploads;
    for (const fuzz::Target& t : browser_.model.reachable())
      if (t.control->kind == "upload") uploads.push_back(t);
    Action action = strayAction();
    if (!uploads.empty() && chance(80)) {
      const fuzz::Target& t = any(uploads);
      action = Action{{{"k", "upload"}, {"f", t.screen->name}, {"w", t.control->name}}};
    }
    std::string header = ui::percentEncode(bodyOf(action));
    if (chance(15)) header = mutate(header);
    std::string name = chance(80) ? any(std::vector<std::string>{"foto.png", "logo.jpg", "datos.csv"}) : textFor(200);
    return answeredOk(browser_.send("POST", "/ui/upload", uploadBytes(),
                                    {{"X-Event", header.substr(0, 60000)},
                                     {"X-File-Name", chance(80) ? ui::percentEncode(name) : name}}));
  }

  // Our session's event under another browser's cookie: whatever the answer, it is not ours.
  bool foreignCookie() {
    static const std::vector<std::string> kCookies = {"vqsid=" + std::string(32, 'a'), "vqsid=%zz%; ;;=; vqsid",
                                                      "", "vqrec=" + std::string(64, 'f')};
    std::string cookie = chance(80) ? any(kCookies) : browser_.client.cookie + "; " + browser_.client.cookie;
    return asStranger("POST", "/ui/event", bodyOf(nextAction().value_or(strayAction())), cookie);
  }

  bool get() {
    std::string target = any(std::vector<std::string>{
        "/ui/r/" + textFor(40), "/StartImages/%2e%2e%2fControl.ini", "/ui/error?m=%ff%fe%00", "/ui/expired",
        "/app.js?v=x", "//", "/ui/", "/StartImages/Logo%20Color.png", "/Reports/", "/Control.ini", "/nada"});
    for (char& c : target)
      if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) c = '_';
    return asStranger(chance(90) ? "GET" : "DELETE", target, "", chance(50) ? browser_.client.cookie : "");
  }

  bool asStranger(const char* method, const std::string& target, std::string body, const std::string& cookie) {
    uitest::HttpClient other(app_.port());
    other.cookie = cookie;
    browser_.lastRequest = std::string(method) + " " + target + " (cookie " + cookie + ") " + body.substr(0, 600);
    watchdog_.arm(browser_.lastRequest);
    uitest::Response r = fuzz::answerOf([&] { return other.send(method, target, std::move(body)); });
    watchdog_.disarm();
    ++statuses_[r.status];
    if (auto why = app_.died()) return fail("the server " + *why);
    return r.status != 0 || fail("no answer");
  }

  // Requests that are not what they claim: a body shorter or longer than Content-Length,
  // broken chunking, garbage. The connection must be answered or closed.
  bool raw() {
    std::string body = bodyOf(nextAction().value_or(strayAction()));
    std::string head = "POST /ui/event HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + browser_.client.cookie + "\r\n";
    std::string request;
    switch (pick(4)) {
      case 0:
        request = head + "Content-Length: " + std::to_string(body.size() + 1 + pick(100000)) + "\r\n\r\n" + body;
        break;
      case 1: request = head + "Content-Length: " + std::to_string(body.size() / 2) + "\r\n\r\n" + body; break;
      case 2: request = head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + body + "\r\n0\r\n"; break;
      default: request = mutate(head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    browser_.lastRequest = request.substr(0, 600);
    watchdog_.arm(browser_.lastRequest);
    uitest::RawAnswer answer;
    try {
      answer = uitest::rawExchange(app_.port(), request, std::chrono::seconds(20), true);
    } catch (const std::exception& e) {
      return fail(std::string("the raw request found no server: ") + e.what());
    }
    watchdog_.disarm();
    ++statuses_[answer.bytes.size() > 12 ? std::atoi(answer.bytes.substr(9, 3).c_str()) : -1];
    if (auto why = app_.died()) return fail("the server " + *why);
    if (answer.bytes.empty() && !answer.closed) return fail("a raw request was neither answered nor closed");
    return true;
  }

  // Any status is an answer; none, or a dead server, fails the run.
  bool answeredOk(const uitest::Response& r) {
    ++statuses_[r.status];
    if (auto why = app_.died()) return fail("the server " + *why);
    if (r.status == 0) return fail("no answer");
    if (!browser_.errorPage.empty())
      errorPages_.emplace(browser_.errorPage, "iteration " + std::to_string(iteration_) + ": " + browser_.lastRequest);
    return browser_.newPage ? relogin() : true;
  }

  bool relogin() { return logIn(browser_); }

  bool logIn(fuzz::Browser& browser) {
    ++logins_;
    unsent_.clear();
    std::string why = browser.logIn(account_.correo(), account_.clave());
    if (why.starts_with("the login said")) {
      // The run may have changed the user's e-mail or password through the user editor.
      std::fprintf(stderr, "app_http_fuzz: %s; the account is renewed (iteration %d)\n", why.c_str(),
                   iteration_.load());
      ++renewals_;
      account_.renew();
      why = browser.logIn(account_.correo(), account_.clave());
    }
    if (auto died = app_.died()) return fail("the server " + *died);
    return why.empty() || fail("the login failed: " + why);
  }

  // A new browser logs in (the account's password renewed, in case the run changed it) and
  // opens a module's menu.
  bool finalCheck() {
    account_.renew();
    fuzz::Browser fresh(app_.port(), watchdog_);
    if (!logIn(fresh)) return false;
    uitest::Response r = fresh.event(uitest::click("TMainMenuForm", "kInventario"));
    browser_.lastRequest = fresh.lastRequest;
    if (r.status != 200 || r.body.find("TPopupMenuForm") == std::string::npos)
      return fail("the final click answered " + std::to_string(r.status) + ": " + r.body.substr(0, 400));
    return true;
  }

  bool fail(const std::string& what) {
    std::fprintf(stderr, "app_http_fuzz: %s (seed %u, iteration %d)\nrequest: %s\nend of the server's log (%s):\n%s\n",
                 what.c_str(), seed_, iteration_.load(), browser_.lastRequest.c_str(), app_.log().c_str(),
                 app_.logTail().c_str());
    return false;
  }

  std::mt19937 rng_;
  fuzz::AppProcess& app_;
  fuzz::Watchdog& watchdog_;
  fuzz::Account& account_;
  fuzz::Browser browser_;
  std::string picture_;  // a real PNG
  std::uint32_t seed_;
  std::atomic<int>& iteration_;  // the watchdog reports it too
  int logins_ = 0;
  int renewals_ = 0;
  json unsent_ = json::array();
  std::map<int, int> statuses_;
  std::map<std::string, std::string> errorPages_;
};

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 1200;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);
  try {
    const std::filesystem::path folder = vq::test::startFolder();
    fuzz::Account account(folder, seed);
    const auto log = std::filesystem::temp_directory_path() / ("app_http_fuzz-" + std::to_string(seed) + ".log");
    fuzz::AppProcess app(VQ_APP_SERVER, folder, log);
    std::atomic<int> iteration{0};
    fuzz::Watchdog watchdog(std::chrono::seconds(30), [&app, &iteration, seed](const std::string& request) {
      std::fprintf(stderr,
                   "app_http_fuzz: no answer within 30 s (seed %u, iteration %d)\nrequest: %s\n"
                   "end of the server's log (%s):\n%s\n",
                   seed, iteration.load(), request.c_str(), app.log().c_str(), app.logTail().c_str());
      std::_Exit(1);
    });
    Fuzzer fuzzer(app, watchdog, account,
                  fileText(std::filesystem::path(VQ_SOURCE_DIR) / "StartImages" / "Logo Color.png"), seed,
                  iteration);
    bool ok = fuzzer.run(iterations);
    fuzzer.report();
    if (auto why = app.stop()) {
      std::fprintf(stderr, "app_http_fuzz: the server %s when asked to stop\n%s\n", why->c_str(),
                   app.logTail().c_str());
      ok = false;
    }
    if (ok) std::filesystem::remove(log);
    account.remove();
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "app_http_fuzz: %s\n", e.what());
    return 1;
  }
}
