// What the HTTP transport refuses and how long it waits: bodies limited by the session's
// shown upload control and refused before they are read, slow clients cut off, sessions
// capped, workers shared fairly between sessions, published files withdrawn, Secure cookies
// and the Content-Security-Policy of each kind of page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include <utility>  // before Asio under GCC 12
#include <boost/asio.hpp>

#include "http_client.h"
#include "ui/cookies.h"
#include "ui/server.h"
#include "ui/ui.h"
#include "ui/upload.h"

using nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;
using uitest::HttpClient;
using uitest::Response;
using namespace std::chrono_literals;

namespace {

// Handlers of bLento wait here until the test opens the gate.
struct SlowGate {
  // One promise opens every waiting handler at once through the shared future. waiting counts the
  // handlers that have entered, so tests can poll for them.
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::atomic<int> waiting{0};
};
// bLento's handler captures nothing and reaches the test's gate through this pointer. SetUp sets
// it and TearDown clears it.
SlowGate* gGate = nullptr;

// The length is given explicitly, so the view covers exactly these 12 bytes.
constexpr std::string_view kPng("\x89PNG\r\n\x1A\nfoto", 12);

class TLimitesForm : public ui::Form {
 public:
  explicit TLimitesForm(ui::Session& session) : ui::Form(session) {
    setMainWindow();
    // 64u << 10 is 65536 bytes, the control's own cap.
    uCarga.setMaxBytes(64u << 10);
    // The caption reports the byte count, and the tests read it back as the "cap" property.
    uCarga.onUpload([this](const ui::UploadedFile& f) { kEco.setCaption(std::to_string(f.bytes.size())); });
    // Hiding leaves no shown upload control, so uploads fall back to the event limit.
    bOcultar.onClick([this] { uCarga.hide(); });
    // Holds a worker until the gate opens. waiting is raised first, so a test can see the handler
    // has started.
    bLento.onClick([] {
      ++gGate->waiting;
      gGate->opened.wait();
    });
    bRapido.onClick([this] { kEco.setCaption("rápido"); });
    bCookie.onClick([this] { this->session().setCookie("vPrueba", "1", 30); });
    bDescargar.onClick([this] {
      this->session().download({"text/plain", {}, std::make_shared<const std::string>("hola"), "hola.txt"});
    });
    bVer.onClick([this] {
      // The caption carries the URL that publish returns, so the test can fetch it.
      kEco.setCaption(this->session().publish(
          {"application/pdf", {}, std::make_shared<const std::string>("%PDF-1.4"), {}}));
    });
    iFoto.setPicture(std::string(kPng));
    hMarco.setHtml("<script>parent.postMessage({event:'x'},'*')</script>");
  }

  ui::Label kEco{*this, "kEco"};
  ui::Upload uCarga{*this, "uCarga", "Cargar"};
  ui::Button bOcultar{*this, "bOcultar"};
  ui::Button bLento{*this, "bLento"};
  ui::Button bRapido{*this, "bRapido"};
  ui::Button bCookie{*this, "bCookie"};
  ui::Button bDescargar{*this, "bDescargar"};
  ui::Button bVer{*this, "bVer"};
  ui::Image iFoto{*this, "iFoto"};
  ui::HtmlFrame hMarco{*this, "hMarco"};
};

json click(const char* widget) { return uitest::click("TLimitesForm", widget); }

// The value of property key of widget in an answer's operations ("" when absent).
std::string prop(const Response& r, const std::string& widget, const std::string& key) {
  // Returns "" when the op names another widget or lacks the key, so an empty value and a missing
  // one look the same and the search goes on.
  auto find = [&](const json& op) -> std::string {
    if (op.value("w", std::string()) != widget || !op.contains("p") || !op["p"].contains(key)) return {};
    return op["p"][key].get<std::string>();
  };
  const json data = r.data();
  // Properties can sit on an op itself or on one of the ops in its "ws" array; the first non-empty
  // match wins.
  for (const auto& op : data["ops"]) {
    if (auto value = find(op); !value.empty()) return value;
    for (const auto& child : op.value("ws", json::array()))
      if (auto value = find(child); !value.empty()) return value;
  }
  return {};
}

// Returns the url of the first op whose op field equals kind, or "" when there is none.
std::string opUrl(const Response& r, std::string_view kind) {
  const json data = r.data();
  for (const auto& op : data["ops"])
    if (op["op"] == kind) return op["url"];
  return {};
}

class HttpLimitsTest : public testing::Test {
 protected:
  static ui::ServerOptions baseOptions() {
    ui::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    // Ports are chosen by the system, and the temporary directory serves as the start folder.
    options.startFolder = std::filesystem::temp_directory_path();
    return options;
  }

  void start(ui::ServerOptions options) {
    // Every new session shows TLimitesForm.
    server_ = std::make_unique<ui::Server>(options, [](ui::Session& s) { s.form<TLimitesForm>().show(); });
    server_->start();
  }

  HttpClient client() { return HttpClient(server_->port()); }

  // An event whose header promises bytes of body and sends none of them: the answer must
  // come without the body.
  uitest::RawAnswer headerOnly(const HttpClient& c, std::string_view path, std::size_t bytes) {
    // No body follows the head, and the sending side stays open. The answer must come, and the
    // connection close, within rawExchange's 10 s default without the server reading the promised
    // bytes.
    std::string head = "POST " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + c.cookie +
                       "\r\nContent-Length: " + std::to_string(bytes) + "\r\nX-Event: " +
                       ui::percentEncode(c.eventBody({{"k", "upload"}, {"f", "TLimitesForm"}, {"w", "uCarga"}},
                                                     json::array())) +
                       "\r\n\r\n";
    return uitest::rawExchange(server_->port(), head);
  }

  // Each test has its own gate; SetUp publishes its address through gGate.
  SlowGate gate_;
  std::unique_ptr<ui::Server> server_;

  void SetUp() override { gGate = &gate_; }
  void TearDown() override {
    // A promise can be set only once, which is why tests that open the gate early replace it.
    // Opening before reset lets handlers stuck in bLento return before the server is destroyed.
    gate_.open.set_value();
    server_.reset();
    gGate = nullptr;
  }
};

TEST_F(HttpLimitsTest, AnUploadMayBeAsLargeAsTheShownUploadControlTakesAndNoLarger) {
  auto options = baseOptions();
  // The effective upload cap is the smaller of the server's 32 KiB (32768 bytes) and the control's
  // 64 KiB. For example, 20480 bytes pass and 40960 are refused.
  options.maxEventBytes = 4u << 10;
  options.maxUploadBytes = 32u << 10;  // below the control's 64 KiB
  start(options);
  HttpClient c = client();
  ASSERT_EQ(c.openPage().status, 200);
  Response ok = c.upload("TLimitesForm", "uCarga", std::string(20u << 10, 'x'));
  ASSERT_EQ(ok.status, 200);
  EXPECT_EQ(prop(ok, "kEco", "cap"), "20480");
  EXPECT_EQ(c.upload("TLimitesForm", "uCarga", std::string(40u << 10, 'x')).status, 413)
      << "over the server's cap";
  ASSERT_EQ(c.event(click("bOcultar")).status, 200);
  // With the control hidden, the 4 KiB event limit applies, so the same 20480 bytes now get 413.
  EXPECT_EQ(c.upload("TLimitesForm", "uCarga", std::string(20u << 10, 'x')).status, 413)
      << "no upload control shows: only the event limit";
}

// Before, the body was read (up to 64 MiB) before the session was even looked up.
TEST_F(HttpLimitsTest, ABodyOverTheLimitOrWithoutASessionIsRefusedBeforeItIsRead) {
  start(baseOptions());
  HttpClient anonymous = client();
  for (const char* path : {"/ui/upload", "/ui/event"}) {
    // This client has no cookie, so both paths answer 410 without waiting for the 60 MiB that were
    // promised.
    uitest::RawAnswer r = headerOnly(anonymous, path, 60u << 20);
    EXPECT_THAT(r.bytes, StartsWith("HTTP/1.1 410")) << path;
    EXPECT_TRUE(r.closed) << path;
  }
  HttpClient c = client();
  ASSERT_EQ(c.openPage().status, 200);
  // A live session cannot raise the limit: 60 MiB is refused before it is read, and the session
  // still works afterwards.
  uitest::RawAnswer big = headerOnly(c, "/ui/upload", 60u << 20);
  EXPECT_THAT(big.bytes, StartsWith("HTTP/1.1 413"));
  EXPECT_TRUE(big.closed);
  EXPECT_EQ(c.event(click("bRapido")).status, 200);
}

TEST_F(HttpLimitsTest, SlowHeadersAndSlowBodiesAreCutOff) {
  auto options = baseOptions();
  options.headerTimeoutMs = 200;
  options.bodyTimeoutMs = 200;
  options.minBodyBytesPerSecond = 1000;
  start(options);
  // The header lacks its final blank line, so it never ends and the server must close the
  // connection without answering.
  uitest::RawAnswer header = uitest::rawExchange(server_->port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  EXPECT_TRUE(header.closed) << "an unfinished header";
  EXPECT_EQ(header.bytes, "");

  HttpClient c = client();
  ASSERT_EQ(c.openPage().status, 200);
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), server_->port()});
  std::string head = "POST /ui/event HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + c.cookie +
                     "\r\nContent-Length: 2000\r\n\r\n";
  boost::asio::write(socket, boost::asio::buffer(head));
  // A byte every 20 ms is 50 bytes a second: the whole body would take 40 s.
  boost::system::error_code ec;
  int sent = 0;
  // The loop stops at the first write error, once the server has closed. At 50 bytes a second
  // against a minimum of 1000, that should come long before all 2000 bytes.
  for (; sent < 2000 && !ec; ++sent) {
    std::this_thread::sleep_for(20ms);
    boost::asio::write(socket, boost::asio::buffer(" ", 1), ec);
  }
  EXPECT_TRUE(ec) << "the server kept a body coming at 50 bytes a second";
  EXPECT_LT(sent, 2000);
  // Cutting off one connection leaves the session itself usable.
  EXPECT_EQ(c.event(click("bRapido")).status, 200);
}

TEST_F(HttpLimitsTest, SessionsAreCappedInTotalAndPerAddressAndExistingOnesGoOn) {
  auto options = baseOptions();
  options.maxSessions = 3;
  options.maxSessionsPerAddress = 2;
  options.trustProxy = true;
  start(options);
  auto from = [&](const char* address) {
    HttpClient c = client();
    c.headers["X-Forwarded-For"] = std::string("127.0.0.9, ") + address;
    return c;
  };
  // All three come from 127.0.0.2. Only two may hold sessions, so the third gets 429 and no
  // cookie.
  HttpClient a1 = from("127.0.0.2"), a2 = from("127.0.0.2"), a3 = from("127.0.0.2");
  ASSERT_EQ(a1.openPage().status, 200);
  ASSERT_EQ(a2.openPage().status, 200);
  Response refused = a3.openPage();
  EXPECT_EQ(refused.status, 429);
  EXPECT_THAT(refused.body, HasSubstr("ERROR: El servidor no admite más sesiones en este momento."));
  EXPECT_TRUE(refused.cookies.empty());
  EXPECT_EQ(a1.event(click("bRapido")).status, 200);

  HttpClient b = from("127.0.0.3"), c = from("127.0.0.4");
  ASSERT_EQ(b.openPage().status, 200);
  // A new address gets 503 once three sessions exist in all. a2's reload keeps the total at 3
  // because it replaces a2's own session.
  EXPECT_EQ(c.openPage().status, 503) << "three sessions in all";
  EXPECT_EQ(a2.openPage().status, 200) << "a reload replaces the browser's own session";
  EXPECT_EQ(server_->sessionCount(), 3u);
}

TEST_F(HttpLimitsTest, WithoutATrustedProxyForwardedAddressesAreIgnored) {
  auto options = baseOptions();
  options.maxSessionsPerAddress = 1;
  start(options);
  // Without trustProxy, b is counted by its real loopback address, the same as a's, so the limit
  // of 1 refuses it.
  HttpClient a = client(), b = client();
  b.headers["X-Forwarded-For"] = "127.0.0.5";
  ASSERT_EQ(a.openPage().status, 200);
  EXPECT_EQ(b.openPage().status, 429);
}

TEST_F(HttpLimitsTest, CookiesAreSecureWhenTheBrowserCameOverHttps) {
  struct Case {
    bool secureCookies, trustProxy;
    const char* proto;
    bool secure;
  };
  // A cookie is Secure only when secureCookies is set or a trusted proxy says https. An untrusted
  // https claim does not count.
  for (Case row : {Case{false, false, "", false}, Case{false, false, "https", false},
                   Case{false, true, "https", true}, Case{false, true, "http", false},
                   Case{true, false, "", true}}) {
    auto options = baseOptions();
    options.secureCookies = row.secureCookies;
    options.trustProxy = row.trustProxy;
    start(options);
    HttpClient c = client();
    if (*row.proto) c.headers["X-Forwarded-Proto"] = row.proto;
    // This is a plain GET, since openPage answers with the start event and not the page, and only
    // the page carries the session's Set-Cookie here.
    Response page = c.send("GET", "/");
    ASSERT_EQ(page.status, 200);
    c.cookie = page.cookies.at(0).substr(0, page.cookies.at(0).find(';'));
    // 25 is the length of name="vq-token" content=", so the 32 characters that follow are the
    // token.
    c.token = page.body.substr(page.body.find("name=\"vq-token\" content=\"") + 25, 32);
    // openPage was not used, so the start event is sent by hand.
    ASSERT_EQ(c.event({{"k", "start"}}).status, 200);
    Response screen = c.event(click("bCookie"));
    const std::string label = std::string(row.proto) + (row.trustProxy ? " trusted" : "") +
                              (row.secureCookies ? " secureCookies" : "");
    // Both the page's session cookie and the cookie set by the bCookie handler are checked.
    for (const std::string& cookie : {page.cookies.at(0), screen.cookies.at(0)})
      EXPECT_EQ(cookie.ends_with("; Secure"), row.secure) << label << ": " << cookie;
  }
}

TEST_F(HttpLimitsTest, EachKindOfPageCarriesItsContentSecurityPolicy) {
  start(baseOptions());
  HttpClient c = client();
  Response page = c.send("GET", "/");
  EXPECT_EQ(page.headers["Content-Security-Policy"],
            "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; "
            "frame-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; "
            "form-action 'self'; frame-ancestors 'self'");
  EXPECT_THAT(c.send("GET", "/ui/expired").headers["Content-Security-Policy"], StartsWith("default-src 'none'"));
  // openPage's answer is the start event, whose ops carry hMarco's src URL.
  Response start = c.openPage();
  std::string frame = prop(start, "hMarco", "src");
  ASSERT_THAT(frame, StartsWith("/ui/r/"));
  Response html = c.send("GET", frame);
  EXPECT_EQ(html.body, "<script>parent.postMessage({event:'x'},'*')</script>");
  EXPECT_THAT(html.headers["Content-Security-Policy"], StartsWith("sandbox allow-scripts"));
}

TEST_F(HttpLimitsTest, ADownloadIsFetchedOnceAViewedFileAsOftenAsNeeded) {
  start(baseOptions());
  HttpClient c = client();
  Response start = c.openPage();
  std::string download = opUrl(c.event(click("bDescargar")), "download");
  EXPECT_EQ(c.send("GET", download).body, "hola");
  // A download is served once; a second fetch of the same URL gets 404.
  EXPECT_EQ(c.send("GET", download).status, 404);
  std::string viewed = prop(c.event(click("bVer")), "kEco", "cap");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.send("GET", viewed).status, 200) << i;
  EXPECT_EQ(c.send("GET", prop(start, "iFoto", "src")).status, 200);
}

TEST_F(HttpLimitsTest, UnfetchedDownloadsAndViewedFilesExpireButAPictureStays) {
  auto options = baseOptions();
  options.downloadLifetimeMs = 1;
  options.viewLifetimeMs = 1;
  start(options);
  HttpClient c = client();
  Response start = c.openPage();
  std::string download = opUrl(c.event(click("bDescargar")), "download");
  std::string viewed = prop(c.event(click("bVer")), "kEco", "cap");
  // 20 ms is well past the 1 ms lifetimes. The picture must still come back with its exact bytes.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(c.send("GET", download).status, 404);
  EXPECT_EQ(c.send("GET", viewed).status, 404);
  EXPECT_EQ(c.send("GET", prop(start, "iFoto", "src")).body, kPng);
}

// Before, three sessions stuck in slow handlers took both workers and every other session
// waited for them.
TEST_F(HttpLimitsTest, ANewSessionIsServedWhileOtherSessionsAreStuckInSlowHandlers) {
  auto options = baseOptions();
  options.workerThreads = 2;
  options.maxWorkerThreads = 8;
  options.workerStallMs = 20;
  start(options);
  // The three copies are made before any page opens, so each gets its own session from openPage.
  // The lambdas below hold references to the elements, and the vector is never resized.
  std::vector<HttpClient> slow(3, client());
  for (auto& c : slow) ASSERT_EQ(c.openPage().status, 200);
  std::vector<std::future<Response>> stuck;
  for (auto& c : slow) stuck.push_back(std::async(std::launch::async, [&c] { return c.event(click("bLento")); }));
  // Waits up to 30 s (3000 × 10 ms) for all three handlers to block.
  for (int i = 0; i < 3000 && gate_.waiting < 3; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(gate_.waiting, 3);

  HttpClient fresh = client();
  auto fast = std::async(std::launch::async, [&] {
    fresh.openPage();
    return fresh.event(click("bRapido"));
  });
  ASSERT_EQ(fast.wait_for(60s), std::future_status::ready) << "the new session waited for the slow ones";
  EXPECT_EQ(fast.get().status, 200);
  // The slow sessions still being stuck shows the new one was not served merely because they
  // finished.
  for (auto& f : stuck) EXPECT_EQ(f.wait_for(0s), std::future_status::timeout) << "still stuck";

  gate_.open.set_value();
  // TearDown sets the promise again, and setting a promise twice throws. The handlers already
  // waiting keep the old, now-ready future.
  gate_.open = std::promise<void>();  // TearDown opens a gate of its own
  for (auto& f : stuck) EXPECT_EQ(f.get().status, 200);
}

TEST_F(HttpLimitsTest, ASessionQueuesOnlyAFewEventsBehindTheOneRunning) {
  auto options = baseOptions();
  options.maxQueuedEventsPerSession = 1;
  start(options);
  HttpClient c = client();
  ASSERT_EQ(c.openPage().status, 200);
  // The lambda holds its own copy of the client, so each request runs on its own thread with its
  // own sequence counter.
  auto running = std::async(std::launch::async, [c]() mutable { return c.event(click("bLento")); });
  for (int i = 0; i < 3000 && gate_.waiting < 1; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(gate_.waiting, 1);
  std::vector<std::future<Response>> more;
  for (int i = 0; i < 3; ++i)
    more.push_back(std::async(std::launch::async, [c]() mutable { return c.event(click("bRapido")); }));
  int refused = 0;
  // Waits up to 60 s for two of the three extra events to finish. The count is redone on each
  // pass.
  for (int i = 0; i < 6000 && refused < 2; ++i) {
    refused = 0;
    for (auto& f : more)
      if (f.wait_for(0s) == std::future_status::ready) ++refused;
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(refused, 2) << "one waits behind the running event, the others are refused";
  int busy = 0;
  gate_.open.set_value();
  gate_.open = std::promise<void>();
  EXPECT_EQ(running.get().status, 200);
  for (auto& f : more) busy += f.get().status == 503;
  // One event waits behind the running one; the other two are the refusals counted as 503.
  EXPECT_EQ(busy, 2);
}

}  // namespace
