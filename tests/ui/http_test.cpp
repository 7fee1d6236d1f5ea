// The server over real HTTP on loopback: page and cookies, events with their token, bad
// requests, gzip, files only through the session, server pages, uploads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <utility>  // before Asio under GCC 12
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "gallery_form.h"
#include "http_client.h"
#include "ui/cookies.h"
#include "ui/server.h"

namespace http = boost::beast::http;
using nlohmann::json;
using testing::HasSubstr;
using uitest::Response;

namespace {

class HttpTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing or deleting each other's files.
    folder_ = std::filesystem::temp_directory_path() / ("vq-http-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "StartImages");
    // The test server can serve this small file by path, from StartImages.
    std::ofstream(folder_ / "StartImages" / "Logo Color.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1A\n", 8) << "logo";
    // Control.ini sits beside StartImages and outside it, so the path tests at the end have a real
    // file they must not be able to reach.
    std::ofstream(folder_ / "Control.ini") << "vPassword=secreto\n";
  }
  // The folder is removed once, after the last test of the suite, since every test's server reads
  // from it.
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

  // Each test gets a new server and client, so sessions, cookies and sequence numbers never carry
  // over from one test to the next.
  void SetUp() override {
    ui::ServerOptions options;
    options.address = "127.0.0.1";
    // With port 0 the system picks a free port, so the client is built only after start, from the
    // port the server reports.
    options.port = 0;
    options.startFolder = folder_;
    // Both limits are kept small so tests can pass them: a 70 KB value exceeds 64 × 1024 = 65536
    // bytes, and a 9000-byte upload exceeds 8 × 1024 = 8192.
    options.maxEventBytes = 64 * 1024;
    options.maxUploadBytes = 8 * 1024;
    options.terminatedMessage = "Su sesión ha terminado. Gracias por usar Galería";
    // The test replaces the server through this unique_ptr, and assigning it a new one destroys
    // the old server.
    server_ = std::make_unique<ui::Server>(options, gallery::start);
    server_->start();
    client_.emplace(server_->port());
  }

  uitest::HttpClient& client() { return *client_; }
  static json click(const char* widget) { return uitest::click("TGalleryForm", widget); }
  Response send(http::verb verb, const std::string& target, std::string body = {},
                std::map<std::string, std::string> headers = {}) {
    // The verb goes to the client as its text form, and the headers are added to the request.
    return client_->send(std::string(http::to_string(verb)), target, std::move(body), headers);
  }
  Response openPage() { return client_->openPage(); }
  Response event(json e, json values = json::array(), std::map<std::string, std::string> headers = {}) {
    return client_->event(std::move(e), std::move(values), headers);
  }

  // This is static because SetUpTestSuite fills it before any fixture exists, and every test's
  // options point at the same folder.
  static std::filesystem::path folder_;
  std::unique_ptr<ui::Server> server_;
  // The client is kept optional so it can be emplaced again against a new port when a test starts
  // its own server.
  std::optional<uitest::HttpClient> client_;
};

std::filesystem::path HttpTest::folder_;

TEST_F(HttpTest, ThePageSetsAnHttpOnlyStrictSessionCookie) {
  Response page = send(http::verb::get, "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_THAT(page.body, HasSubstr("<title>Velquor NET R.U.N.O - Software integrado de gestión empresarial</title>"));
  EXPECT_THAT(page.body, HasSubstr("Cargando..."));
  ASSERT_EQ(page.cookies.size(), 1u);
  // The cookie holds 32 hex characters and carries no Max-Age, so it lasts only as long as the
  // browser session.
  EXPECT_THAT(page.cookies[0], testing::MatchesRegex("vqsid=[0-9a-f]{32}; Path=/; HttpOnly; SameSite=Strict"));
  EXPECT_EQ(page.headers["Cache-Control"], "no-store");
}

TEST_F(HttpTest, EventsAnswerWithOperationsGzippedWhenLarge) {
  Response start = openPage();
  ASSERT_EQ(start.status, 200);
  EXPECT_EQ(start.data()["ops"][0]["f"], "TGalleryForm");
  Response gz = event(click("bMensajes"), json::array(), {{"Accept-Encoding", "gzip"}});
  // Even with gzip accepted, an answer stays uncompressed while it is small.
  EXPECT_EQ(gz.headers.count("Content-Encoding"), 0u) << "small answers go as they are";
  // The server takes a timer only once its interval (250 ms) has passed on its own clock.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The timer event has to be accepted with status 200 before the rows request follows it.
  Response big = event({{"k", "timer"}, {"f", "TGalleryForm"}, {"w", "tCargar"}});
  ASSERT_EQ(big.status, 200);
  Response rows = event({{"k", "rows"}, {"f", "TGalleryForm"}, {"w", "gDatos"}, {"start", 0}, {"count", 50}},
                        json::array(), {{"Accept-Encoding", "gzip, deflate"}});
  EXPECT_EQ(rows.status, 200);
  EXPECT_EQ(rows.headers["Content-Encoding"], "gzip");
  // A gzip stream always begins with the byte 0x1f, so the body really is compressed and not just
  // labelled so.
  EXPECT_EQ(static_cast<unsigned char>(rows.body[0]), 0x1f);
}

TEST_F(HttpTest, BadRequestsAreRefusedWithoutTouchingTheSession) {
  openPage();
  Response malformed = send(http::verb::post, "/ui/event", "{not json");
  EXPECT_EQ(malformed.status, 400);
  EXPECT_THAT(malformed.body, HasSubstr("malformed JSON"));
  Response unknown = event(click("bNada"));
  EXPECT_EQ(unknown.status, 400);
  EXPECT_THAT(unknown.body, HasSubstr("unknown control"));
  // The 70 × 1024-byte value is larger than maxEventBytes, so the whole request is refused with
  // 413 before it is parsed into the session.
  Response huge = event(click("bMensajes"), {{"TGalleryForm", "mNotas", std::string(70 * 1024, 'x')}});
  EXPECT_EQ(huge.status, 413);
  std::string good = client().token;
  // The token is swapped for a wrong one of the right length, and then the real one is put back so
  // the last click is sent like any other.
  client().token = std::string(32, '0');
  Response stale = event(click("bMensajes"));
  EXPECT_EQ(stale.status, 403);
  EXPECT_EQ(stale.data()["ops"][0]["url"], "/ui/expired");
  client().token = good;
  Response ok = event(click("bMensajes"));
  ASSERT_EQ(ok.status, 200);
  // The sequence can reach 2 here only if none of the four refused requests moved it forward.
  EXPECT_EQ(ok.data()["seq"], 2) << "the refused requests used no sequence number";
}

TEST_F(HttpTest, AnUnknownSessionGetsTheExpiredPage) {
  // No page was opened in this test, so the cookie names a session the server never made.
  client().cookie = "vqsid=" + std::string(32, 'a');
  Response r = event(click("bMensajes"));
  EXPECT_EQ(r.status, 410);
  EXPECT_EQ(r.data()["ops"][0], json({{"op", "page"}, {"url", "/ui/expired"}}));
  Response page = send(http::verb::get, "/ui/expired");
  EXPECT_THAT(page.body, HasSubstr("Su sesión de usuario ha terminado. Recuerde que al no usar el sistema "
                                   "por más de 60 minutos se cerrará."));
  // The space in the logo's file name is percent-encoded in the link.
  EXPECT_THAT(page.body, HasSubstr("<img src=\"/StartImages/Logo%20Color.png\""));
  EXPECT_THAT(page.body, HasSubstr(">Iniciar sesión de usuario</a>"));
}

TEST_F(HttpTest, AFailingHandlerEndsTheSessionWithTheErrorPage) {
  openPage();
  Response r = event(click("bFallar"));
  ASSERT_EQ(r.status, 200);
  std::string url = r.data()["ops"][0]["url"];
  EXPECT_EQ(url, "/ui/error?m=falla%20de%20prueba");
  Response page = send(http::verb::get, url);
  EXPECT_THAT(page.body, HasSubstr("Un error ha ocurrido: falla de prueba"));
  EXPECT_THAT(page.body, HasSubstr(">Reiniciar aplicación</a>"));
  // After the error page the session is gone, so the same cookie now gets 410.
  EXPECT_EQ(event(click("bMensajes")).status, 410);
  // The message in m is HTML-escaped on the error page, not written into it as markup.
  EXPECT_THAT(send(http::verb::get, "/ui/error?m=%3Cscript%3E").body, HasSubstr("&lt;script&gt;"));
}

TEST_F(HttpTest, TerminateShowsTheTerminatedPage) {
  openPage();
  Response r = event(click("bTerminar"));
  EXPECT_EQ(r.data()["ops"].back()["url"], "/ui/terminated");
  EXPECT_THAT(send(http::verb::get, "/ui/terminated").body,
              HasSubstr("Su sesión ha terminado. Gracias por usar Galería</p><a href=\"/\">Regresar al inicio de sesión</a>"));
  // Terminating removes the session from the server at once, not when it times out.
  EXPECT_EQ(server_->sessionCount(), 0u);
}

TEST_F(HttpTest, ScreenCookiesBecomeSetCookieHeaders) {
  openPage();
  Response r = event(click("bCookie"), {{"TGalleryForm", "eNombre", "Ana; María"}});
  ASSERT_EQ(r.cookies.size(), 1u);
  // The value is percent-encoded as UTF-8, so the semicolon and space cannot break the header, and
  // Max-Age is 2592000 s = 30 × 86400, which is 30 days.
  EXPECT_EQ(r.cookies[0], "vGaleria=Ana%3B%20Mar%C3%ADa; Max-Age=2592000; Path=/; HttpOnly; SameSite=Strict");
  // Screen cookies travel only as Set-Cookie headers and never in the JSON body.
  EXPECT_FALSE(r.data().contains("cookies"));
  EXPECT_EQ(ui::parseCookies("a=1; vGaleria=Ana%3B%20Mar%C3%ADa").at("vGaleria"), "Ana; María");
}

TEST_F(HttpTest, ANewPageEndsThePreviousSessionOfTheBrowser) {
  openPage();
  // The second page is opened with the first one's cookie, and the old session is dropped instead
  // of being kept alongside.
  openPage();
  EXPECT_EQ(server_->sessionCount(), 1u);
}

TEST_F(HttpTest, FilesAreServedOnlyToTheirSession) {
  openPage();
  Response r = event(click("bDescargar"));
  std::string url = r.data()["ops"][0]["url"];
  Response file = send(http::verb::get, url);
  EXPECT_EQ(file.body, "hola");
  EXPECT_EQ(file.headers["Content-Disposition"], "attachment; filename*=UTF-8''saludo.txt");
  std::string mine = client().cookie;
  // Without the session cookie the download URL alone gives nothing, and the server answers 404
  // instead of 403.
  client().cookie.clear();
  EXPECT_EQ(send(http::verb::get, url).status, 404);
  // openPage gives this client a new session, and the file belongs only to the old one.
  openPage();
  EXPECT_EQ(send(http::verb::get, url).status, 404) << "another session";
}

TEST_F(HttpTest, OnlyStartImagesAreReachableByPath) {
  Response logo = send(http::verb::get, "/StartImages/Logo%20Color.png");
  EXPECT_EQ(logo.status, 200);
  EXPECT_EQ(logo.headers["Content-Type"], "image/png");
  // Plain and percent-encoded "..", a file outside the folder, the folder itself and a missing
  // file must all answer 404.
  for (const char* path : {"/StartImages/../Control.ini", "/StartImages/%2e%2e%2fControl.ini",
                           "/Control.ini", "/StartImages/", "/StartImages/nada.png"})
    EXPECT_EQ(send(http::verb::get, path).status, 404) << path;
}

TEST_F(HttpTest, TheClientBundleIsCachedForLong) {
  Response script = send(http::verb::get, "/app.js?v=1", {}, {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(script.status, 200);
  // max-age=31536000 is 365 days; the query string on app.js lets a new bundle be fetched under a
  // new URL.
  EXPECT_EQ(script.headers["Cache-Control"], "public, max-age=31536000, immutable");
  EXPECT_EQ(script.headers["Content-Encoding"], "gzip");
}

TEST_F(HttpTest, UploadsArriveWithTheirNameAndAreLimited) {
  openPage();
  auto upload = [&](std::string bytes) {
    return client().upload("TGalleryForm", "uArchivo", std::move(bytes), "año.csv");
  };
  Response ok = upload("a;b;c");
  ASSERT_EQ(ok.status, 200);
  EXPECT_EQ(ok.data()["ops"][0]["p"]["cap"], "Recibido: año.csv (5 bytes)");
  // 9000 bytes exceed maxUploadBytes of 8192, so the upload is refused.
  EXPECT_EQ(upload(std::string(9000, 'x')).status, 413);
}

TEST_F(HttpTest, AnIdleSessionEndsAndItsPageGetsTheExpiredPage) {
  ui::ServerOptions options;
  options.address = "127.0.0.1";
  options.port = 0;
  // The server is replaced with one whose idle time-out is 100 ms, and only the fields needed here
  // are set.
  options.idleTimeoutMs = 100;
  server_ = std::make_unique<ui::Server>(options, gallery::start);
  server_->start();
  client_.emplace(server_->port());
  openPage();
  // The test polls up to 60 × 50 ms = 3 s, so it ends early as soon as the session is gone.
  for (int i = 0; i < 60 && server_->sessionCount() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server_->sessionCount(), 0u);
  EXPECT_EQ(event(click("bMensajes")).status, 410);
}

}  // namespace
