// Random and mutated requests against a real ui::Server on loopback, through real HTTP, with
// a started session of the toolkit's gallery (edits, a grid, an upload, frames, questions):
// events of every kind with wrong shapes and types, values, uploads, bad and deeply nested
// JSON, huge numbers, unknown forms and controls, random cookies, truncated bodies and wrong
// Content-Length. Every request must be answered (any status) or, when it is not HTTP,
// closed; at the end a new page and a plain click must still work.
//
//   http_fuzz [ITERATIONS [SEED]]      (ctest runs a short fixed-seed run)
//
// A failure prints the seed, the iteration and the request, so it can be replayed.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gallery_form.h"
#include "http_client.h"
#include "request_mutation.h"
#include "ui/cookies.h"
#include "ui/server.h"

namespace {

using nlohmann::json;

// Picked at random by any() for events outside the gallery's list; the empty entry sends an event
// whose form name is blank.
const std::vector<std::string> kForms = {"TGalleryForm", "TGalleryDialogForm", "TNada", ""};
const std::vector<std::string> kWidgets = {
    "kEco",      "eNombre",  "eCodigo",    "eClave",   "kVerClave", "mNotas",   "cEstado",   "cCiudad",
    "lPermisos", "dFecha",   "gOpciones",  "chkRecordar", "bPreguntar", "bMensajes", "bDialogo",
    "bDescargar", "bCookie", "bReiniciar", "bTerminar", "bFallar",  "iLogo",    "uArchivo",  "pcDatos",
    "tsGrilla",  "gDatos",   "kFila",      "tsMarcos", "fVisor",    "fHtml",    "tCargar",   "tReloj",
    "chkPermitir", "eDialogo", "tDialogo", "bNada", ""};
// Of these kinds, randomEvent adds kind-specific fields only to key, rows, sort, edit, custom,
// answer, resize and start; the rest go out with just k, f and w.
const std::vector<std::string> kKinds = {"click", "dblclick", "change", "enter",  "exit",   "key",
                                         "timer", "load",     "rows",   "sort",   "edit",   "upload",
                                         "custom", "answer",  "close",  "resize", "start",  "nada"};
// Used as the key of a key event nine times in ten; otherwise a random value takes its place.
const std::vector<std::string> kKeys = {"Esc", "F2", "F3", "F6", "Enter", "Delete", "Insert", "Nada"};
// A value that stands for deep nesting until the body is text (quoted there).
constexpr const char* kDeepMark = "@DEEP@";
// The mark as it appears in dumped JSON, quotes included, so a replace swaps the whole string
// literal for raw nested text and the result is still one JSON value.
constexpr std::string_view kDeepText = "\"@DEEP@\"";

// Every random choice comes from rng_, which is seeded with seed_. client_ holds the one session
// that all requests use until a reopen replaces it.
class Fuzzer {
 public:
  // Members are initialised in their declared order (rng_, client_, seed_), which matches this
  // list.
  Fuzzer(unsigned short port, std::uint32_t seed) : rng_(seed), client_(port), seed_(seed) {}

  // The first page supplies the cookie and token that every event needs, so nothing else runs
  // without it. iteration_ is a member so fail() can print the failing index, and report() can
  // print the count after a full run.
  bool run(int iterations) {
    if (client_.openPage().status != 200) return fail("the first page", "GET /");
    for (iteration_ = 0; iteration_ < iterations; ++iteration_) {
      if (!step()) return false;
    }
    return finalCheck();
  }

  // statuses_ is an ordered map, so counts print by ascending status. They include 0 for a request
  // that got no answer and -1 for a raw exchange whose reply was too short to hold a status.
  void report() const {
    std::string counts;
    for (const auto& [status, n] : statuses_) counts += " " + std::to_string(status) + ":" + std::to_string(n);
    std::printf("http_fuzz: seed %u, %d requests; statuses%s\n", seed_, iteration_, counts.c_str());
  }

 private:
  // Gives a value from 0 to n-1 inclusive; n must be at least 1, and every list passed to any() is
  // non-empty.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // For example, chance(30) is true when pick(100) lands on 0..29, which is 30 of the 100 equally
  // likely values.
  bool chance(int percent) { return pick(100) < percent; }
  template <class T>
  const T& any(const std::vector<T>& items) { return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))]; }

  // The six cases are equally likely: empty, a run of up to 4999 'x', quotes, markup and control
  // characters, random bytes, a date that does not exist, or a number.
  std::string randomText() {
    switch (pick(6)) {
      case 0: return "";
      case 1: return std::string(static_cast<std::size_t>(pick(5000)), 'x');
      case 2: return "Ana; María \"<script>\" \\ / \t\n";
      case 3: {
        std::string bytes;  // often not UTF-8
        // Appends between 0 and 39 bytes, each from the full 0..255 range.
        for (int i = pick(40); i > 0; --i) bytes += static_cast<char>(pick(256));
        return bytes;
      }
      case 4: return "31/02/2024";
      default: return std::to_string(pick(1000000));
    }
  }

  // Cases 8 and 9 both fall to default, so text comes back 2 times in 10. Each other case has odds
  // of 1 in 10.
  json randomScalar() {
    switch (pick(10)) {
      case 0: return nullptr;
      case 1: return chance(50);
      case 2: return std::numeric_limits<std::int64_t>::min();
      case 3: return std::numeric_limits<std::uint64_t>::max();
      case 4: return -1;
      // Sits near the largest finite double.
      case 5: return 1e308;
      case 6: return -0.5;
      case 7: return pick(3000);
      default: return randomText();
    }
  }

  // Each level stops with a leaf 70% of the time, and past depth 3 it always stops, so containers
  // nest at most four deep. 8% of leaves are the deep mark, which the body builders later replace
  // with deep text.
  json randomValue(int depth = 0) {
    if (depth > 3 || chance(70)) return chance(8) ? json(kDeepMark) : randomScalar();
    if (chance(50)) {
      json list = json::array();
      for (int i = pick(4); i > 0; --i) list.push_back(randomValue(depth + 1));
      return list;
    }
    json object = json::object();
    // Keys are at most 8 bytes, so a multi-byte character can be cut in half. Repeated keys
    // overwrite each other, so an object can hold fewer than pick(4) entries.
    for (int i = pick(4); i > 0; --i) object[randomText().substr(0, 8)] = randomValue(depth + 1);
    return object;
  }

  // Mostly events the gallery takes, so that their arguments reach the handlers.
  json targetedEvent() {
    // Kind and widget pairs that the gallery handles. randomEvent uses them 60% of the time, and
    // deepBody always starts from one.
    static const std::vector<std::pair<std::string, std::string>> kTaken = {
        {"click", "bMensajes"}, {"click", "bPreguntar"}, {"click", "bDialogo"}, {"click", "bCookie"},
        {"click", "bDescargar"}, {"click", "kVerClave"}, {"exit", "eNombre"}, {"exit", "eCodigo"},
        {"change", "cEstado"}, {"rows", "gDatos"}, {"sort", "gDatos"}, {"edit", "gDatos"},
        {"click", "gDatos"}, {"dblclick", "gDatos"}, {"key", "gDatos"}, {"custom", "fHtml"},
        {"timer", "tCargar"}, {"timer", "tReloj"}, {"click", "iLogo"}, {"load", "fVisor"}};
    const auto& [kind, widget] = any(kTaken);
    return {{"k", kind}, {"f", "TGalleryForm"}, {"w", widget}};
  }

  json randomEvent() {
    // The other 40% combine any kind, form and widget from the lists, including blank and
    // unmatched names.
    json e = chance(60) ? targetedEvent() : json{{"k", any(kKinds)}, {"f", any(kForms)}, {"w", any(kWidgets)}};
    if (chance(10)) e.erase("w");
    if (chance(5)) e.erase("f");
    // When k stops being a string, kind below becomes "", so no kind-specific fields are added.
    if (chance(5)) e["k"] = randomValue();
    const std::string kind = e["k"].is_string() ? e["k"].get<std::string>() : "";
    if (kind == "key") e["key"] = chance(90) ? json(any(kKeys)) : randomValue();
    if (kind == "rows") {
      // In-range values are 0..2099 for start and 0..199 for count. The remaining 30% are
      // arbitrary scalars, such as the int64 minimum or null.
      e["start"] = chance(70) ? json(pick(2100)) : randomScalar();
      e["count"] = chance(70) ? json(pick(200)) : randomScalar();
    }
    if (kind == "sort") {
      e["field"] = chance(70) ? json(any(std::vector<std::string>{"Codigo", "Nombre", "Precio", "Nada"})) : randomValue();
      e["desc"] = randomScalar();
    }
    if (kind == "edit") {
      e["row"] = chance(70) ? json(pick(2100)) : randomScalar();
      e["field"] = chance(70) ? json(any(std::vector<std::string>{"Nombre", "Activo", "Codigo"})) : randomValue();
      e["text"] = chance(70) ? json(randomText()) : randomValue();
    }
    if (kind == "custom") {
      // The odds are "saludo" 0.8 × 0.7 = 56%, "otro" 24%, and an arbitrary value 20%.
      e["name"] = chance(80) ? json(chance(70) ? "saludo" : "otro") : randomValue();
      // When params is an object, 10% of the time its texto becomes the deep mark.
      e["params"] = chance(60) ? json({{"texto", chance(10) ? json(kDeepMark) : randomValue()}}) : randomValue();
    }
    if (kind == "answer") {
      e["id"] = chance(70) ? json(pick(5)) : randomScalar();
      e["yes"] = chance(70) ? json(chance(50)) : randomScalar();
    }
    // Both kinds carry the four size fields, each in range (0..3999) 70% of the time.
    if (kind == "resize" || kind == "start") {
      for (const char* field : {"pw", "ph", "sw", "sh"}) e[field] = chance(70) ? json(pick(4000)) : randomScalar();
    }
    return e;
  }

  // 5% of the time the whole list is not an array at all. Each entry is otherwise a triple of
  // form, widget and value, which is then itself replaced by an arbitrary value 5% of the time.
  json randomValues() {
    if (chance(5)) return randomValue();
    json values = json::array();
    static const std::vector<std::string> kInputs = {"eNombre", "eCodigo", "eClave", "mNotas", "cEstado",
                                                     "cCiudad", "lPermisos", "dFecha", "chkRecordar", "gDatos"};
    for (int i = pick(4); i > 0; --i) {
      json entry = chance(70) ? json{"TGalleryForm", any(kInputs), randomValue()}
                              : json{any(kForms), any(kWidgets), randomValue()};
      if (chance(5)) entry = randomValue();
      values.push_back(entry);
    }
    return values;
  }

  // Arrays nested depth deep, as text (a json value that deep would not even print).
  std::string deepText() {
    // The depth comes from the same rng_ through the picker, so it follows the seed.
    return uitest::nestedJson([this](int n) { return pick(n); });
  }

  // Deep nesting where the gallery reads JSON: a named event's parameter, a control's value,
  // an event's argument.
  std::string deepBody() {
    // Each branch puts the mark in exactly one place, so the find below always succeeds. A miss
    // would make replace throw.
    json e = targetedEvent();
    json values = json::array();
    switch (pick(3)) {
      case 0: e = {{"k", "custom"}, {"f", "TGalleryForm"}, {"w", "fHtml"}, {"name", "saludo"},
                   {"params", {{"texto", kDeepMark}}}}; break;
      case 1: values.push_back({"TGalleryForm", "eNombre", kDeepMark}); break;
      default: e[chance(50) ? "start" : "key"] = kDeepMark;
    }
    // Uses the next sequence number, as HttpClient::event would, so the request gets past the
    // sequence check and the deep JSON is read.
    std::string text = json{{"t", client_.token}, {"seq", client_.seq + 1}, {"v", values}, {"e", e}}.dump();
    text.replace(text.find(kDeepText), kDeepText.size(), deepText());
    return text;
  }

  std::string eventBody() {
    // The odds are 85% the next number, 7.5% the number already used, and 7.5% a random scalar.
    json seq = chance(85) ? json(client_.seq + 1) : chance(50) ? json(client_.seq) : randomScalar();
    json body = {{"t", chance(95) ? json(client_.token) : randomValue()}, {"seq", seq},
                 {"v", randomValues()}, {"e", randomEvent()}};
    if (chance(3)) body.erase(chance(50) ? "e" : "v");
    // randomText can yield bytes that are not UTF-8. A plain dump() would throw on them, while
    // error_handler_t::replace substitutes the replacement character, so the body always
    // serialises.
    std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    // Searching restarts from the beginning after each swap, and the loop ends once no mark is
    // left, however many leaves randomValue marked.
    for (auto at = text.find(kDeepText); at != std::string::npos; at = text.find(kDeepText))
      text.replace(at, kDeepText.size(), deepText());
    return text;
  }

  std::string mutate(std::string text) {
    return uitest::mutateRequest(std::move(text), [this](int n) { return pick(n); });
  }

  std::string randomCookie() {
    switch (pick(4)) {
      case 0: return "vqsid=" + std::string(32, 'a');
      // The cookie as the client holds it (name=value) appears twice in one header.
      case 1: return client_.cookie + "; " + client_.cookie;
      case 2: return "vqsid=%zz%; ;;=; vqsid";
      default: return randomText().substr(0, 300);
    }
  }

  // The shares of roll are 40% plain bodies, 5% deep, 10% mutated, 10% uploads, 5% odd cookies,
  // 10% raw bytes, 8% GETs and 2% new pages. The last 10% is a valid click with the current token,
  // which keeps the session moving.
  bool step() {
    const int roll = pick(100);
    if (roll < 40) return structured(eventBody());
    if (roll < 45) return structured(deepBody());
    if (roll < 55) return structured(mutate(eventBody()));
    if (roll < 65) return upload();
    if (roll < 70) return withHeaders("POST", "/ui/event", eventBody(), {{"Cookie", randomCookie()}});
    if (roll < 80) return raw();
    if (roll < 88) return get();
    if (roll < 90) return reopen();
    return structured(json{{"t", client_.token}, {"seq", client_.seq + 1}, {"v", json::array()},
                           {"e", uitest::click("TGalleryForm", "bMensajes")}}.dump());
  }

  bool structured(const std::string& body) { return withHeaders("POST", "/ui/event", body, {}); }

  bool withHeaders(const char* method, const std::string& target, const std::string& body,
                   const std::map<std::string, std::string>& headers) {
    // last_ is set before sending, so fail() can show the request even when no answer comes. Only
    // 400 bytes of the body are kept.
    last_ = std::string(method) + " " + target + " (" + std::to_string(body.size()) + " bytes) " + body.substr(0, 400);
    uitest::Response r = client_.send(method, target, body, headers);
    return answered(r);
  }

  // Any status counts as an answer; only 0 (the connection closed without one) fails the run.
  bool answered(const uitest::Response& r) {
    ++statuses_[r.status];
    if (r.status == 0) return fail("no answer", last_);
    if (r.status == 200 && r.headers.count("Content-Type") && r.headers.at("Content-Type") == "application/json") {
      // Parsing without exceptions yields a discarded value on bad JSON, so is_object() is false
      // and nothing throws.
      json data = json::parse(r.body, nullptr, false);
      if (data.is_object() && data.contains("seq") && data["seq"].is_number_unsigned())
        client_.seq = data["seq"].get<std::uint64_t>();
      // An answer that sends the browser to a page or restarts it, like a 410, means the session
      // is gone. Reopening gets a fresh cookie and token.
      if (r.body.find("\"op\":\"page\"") != std::string::npos || r.body.find("\"op\":\"restart\"") != std::string::npos)
        return reopen();
    }
    if (r.status == 410) return reopen();
    return true;
  }

  bool upload() {
    // 80% of uploads are 0..1499 bytes; the rest reach up to 19999.
    std::string bytes(static_cast<std::size_t>(chance(80) ? pick(1500) : pick(20000)), '\0');
    for (char& c : bytes) c = static_cast<char>(pick(256));
    // 70% of the time the random event is replaced by a well-formed upload event for uArchivo.
    // Mutation comes after encoding, so it can break the encoding itself. The header is cut at
    // 60000 bytes.
    std::string header = ui::percentEncode(eventBody());
    if (chance(70))
      header = ui::percentEncode(json{{"t", client_.token}, {"seq", client_.seq + 1}, {"v", json::array()},
                                      {"e", {{"k", "upload"}, {"f", "TGalleryForm"}, {"w", "uArchivo"}}}}.dump());
    if (chance(20)) header = mutate(header);
    std::string name = chance(70) ? "datos.csv" : randomText().substr(0, 200);
    return withHeaders("POST", "/ui/upload", bytes,
                       {{"X-Event", header.substr(0, 60000)}, {"X-File-Name", chance(80) ? ui::percentEncode(name) : name}});
  }

  bool get() {
    // any() returns a reference into the temporary list, and target copies it before the full
    // expression ends.
    std::string target = any(std::vector<std::string>{
        "/ui/r/" + randomText().substr(0, 40), "/StartImages/%2e%2e%2fControl.ini", "/ui/error?m=%ff%fe%00",
        "/ui/expired", "/app.js?v=x", "//", "/ui/", "/StartImages/Logo%20Color.png", "/nada"});
    // randomText can add spaces, tabs, line breaks and high bytes. These become '_' so the request
    // line still has exactly three parts.
    for (char& c : target)
      if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) c = '_';
    return withHeaders(chance(90) ? "GET" : "DELETE", target, "", {});
  }

  bool reopen() {
    last_ = "GET / (new page)";
    uitest::Response r = client_.openPage();
    ++statuses_[r.status];
    // fail() runs only when the status is 0.
    return r.status != 0 || fail("no answer", last_);
  }

  // Requests that are not what they claim: a body shorter or longer than Content-Length,
  // broken chunking, garbage for a request line. The connection must be answered or closed.
  bool raw() {
    // The four shapes are equally likely. Case 0 promises 1..100000 more bytes than are sent, so
    // the server waits for bytes that never come. Case 1 sends twice what it promises, leaving the
    // rest as trailing bytes. Case 2's chunk size "zz" is not hex, and the final blank line is
    // missing. The default case mutates a correct request.
    std::string body = eventBody();
    std::string head = "POST /ui/event HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + client_.cookie + "\r\n";
    std::string request;
    switch (pick(4)) {
      case 0:
        request = head + "Content-Length: " + std::to_string(body.size() + 1 + pick(100000)) + "\r\n\r\n" + body;
        break;
      case 1:
        request = head + "Content-Length: " + std::to_string(body.size() / 2) + "\r\n\r\n" + body;
        break;
      case 2:
        request = head + "Transfer-Encoding: chunked\r\n\r\n" + "zz\r\n" + body + "\r\n0\r\n";
        break;
      default:
        request = mutate(head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    last_ = request.substr(0, 400);
    // finish closes the sending side, so a server waiting for more body sees the end. The 20 s
    // wait is far above the 1 s timeouts set in main.
    uitest::RawAnswer answer = uitest::rawExchange(client_.port(), request, std::chrono::seconds(20), true);
    // In "HTTP/1.1 413 ...", bytes 9..11 are "413". atoi gives 0 when those bytes are not digits,
    // and -1 marks replies of 12 bytes or fewer.
    ++statuses_[answer.bytes.size() > 12 ? std::atoi(answer.bytes.substr(9, 3).c_str()) : -1];
    // Silence that ends in a close passes; only silence until the timeout fails.
    if (answer.bytes.empty() && !answer.closed) return fail("a raw request was neither answered nor closed", last_);
    return true;
  }

  // A separate client opens a new session, so this shows the server still serves after the run,
  // not just that the old session survived. The body text shows the handler ran, beyond a bare
  // 200.
  bool finalCheck() {
    last_ = "a new page and a click on bMensajes";
    uitest::HttpClient fresh(client_.port());
    if (fresh.openPage().status != 200) return fail("the new page failed", last_);
    uitest::Response r = fresh.event(uitest::click("TGalleryForm", "bMensajes"));
    if (r.status != 200 || r.body.find("primero") == std::string::npos) return fail("the final click failed", r.body);
    return true;
  }

  // Returns false so callers can write return fail(...) and stop the run.
  bool fail(const char* what, const std::string& request) {
    std::fprintf(stderr, "http_fuzz: %s (seed %u, iteration %d)\nrequest: %s\n", what, seed_, iteration_,
                 request.c_str());
    return false;
  }

  std::mt19937 rng_;
  uitest::HttpClient client_;
  std::uint32_t seed_;
  int iteration_ = 0;
  std::string last_;
  // Keyed by HTTP status, plus 0 and -1 as described at report().
  std::map<int, int> statuses_;
};

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument gives 0 iterations, so only the first page and the final check run.
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 3000;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);
  ui::ServerOptions options;
  options.address = "127.0.0.1";
  // Port 0 lets the system pick a free port; server.port() reports the one chosen.
  options.port = 0;
  options.startFolder = VQ_SOURCE_DIR;
  options.workerThreads = 2;
  // 512u << 10 is 524288 bytes.
  options.maxEventBytes = 512u << 10;
  // Short timeouts close raw requests that stall on missing bytes within about a second.
  options.headerTimeoutMs = 1000;
  options.bodyTimeoutMs = 1000;
  ui::Server server(options, gallery::start);
  server.start();
  Fuzzer fuzzer(server.port(), seed);
  const bool ok = fuzzer.run(iterations);
  fuzzer.report();
  return ok ? 0 : 1;
}
