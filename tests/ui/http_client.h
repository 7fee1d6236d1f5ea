// A browser's side of the toolkit's HTTP, for tests and the fuzz target: the page with its
// session cookie and token, numbered events, uploads, and raw bytes for broken requests.
//
//   uitest::HttpClient client(server.port());
//   client.openPage();                                   // GET / and the start event
//   auto r = client.event(uitest::click("TGalleryForm", "bMensajes"));
//   EXPECT_EQ(r.status, 200);
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace uitest {

struct Response {
  int status = 0;  // 0: the connection closed without an answer
  std::map<std::string, std::string> headers;
  std::vector<std::string> cookies;
  std::string body;
  nlohmann::json data() const { return nlohmann::json::parse(body); }
};

nlohmann::json click(std::string_view form, std::string_view widget);

class HttpClient {
 public:
  explicit HttpClient(unsigned short port) : port_(port) {}

  // Sends the session cookie unless cookie is cleared.
  Response send(std::string_view method, const std::string& target, std::string body = {},
                const std::map<std::string, std::string>& headers = {});
  // Opens the page (taking its session cookie and token) and starts the session.
  Response openPage(const std::string& target = "/");
  // An event with the next sequence number; the number is used up when it answers 200.
  Response event(nlohmann::json e, nlohmann::json values = nlohmann::json::array(),
                 const std::map<std::string, std::string>& headers = {});
  Response upload(std::string_view form, std::string_view widget, std::string bytes,
                  std::string_view fileName = "archivo.csv");
  // The body of the next event as the browser would send it.
  std::string eventBody(const nlohmann::json& e, const nlohmann::json& values) const;

  unsigned short port() const { return port_; }
  std::map<std::string, std::string> headers;  // sent with every request (X-Forwarded-For)
  std::string cookie;
  std::string token;
  std::uint64_t seq = 0;

 private:
  unsigned short port_;
};

struct RawAnswer {
  std::string bytes;    // what came back, "" when nothing did
  bool closed = false;  // the server closed the connection (rather than the timeout passing)
};
// Writes bytes as they are (then, with finish, closes the sending side, as a client that
// gave up), and reads until the server closes or timeout passes.
RawAnswer rawExchange(unsigned short port, std::string_view bytes,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10), bool finish = false);

}  // namespace uitest
