// Events over HTTP on loopback: SESSIONS browsers at once, each sending EVENTS click and exit
// events (alternately) to a handler that changes three controls, one request at a time as
// the real client does. Reports events per second and the server time per event.
//   bench_ui_events [SESSIONS] [EVENTS]        (defaults 200 and 100)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <utility>  // before Asio under GCC 12
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "bench_forms.h"
#include "ui/server.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Clock = std::chrono::steady_clock;

namespace {

// Both the server's onEventTime callback and the browsers add here, so each add takes the lock.
// main reads micros only after io.run and server.stop have returned.
struct Samples {
  std::mutex mutex;
  std::vector<double> micros;
  void add(double value) {
    std::lock_guard lock(mutex);
    micros.push_back(value);
  }
};

// Sorts a copy and picks index floor(p × n), capped at n − 1. With 100 samples, p 0.5 gives index
// 50 and p 0.99 gives index 99, the largest. An empty vector gives 0.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

// Simulates one browser per session. Every handler captures shared_from_this, so a Browser lives
// until its chain of requests ends, either on an error or after the last event.
class Browser : public std::enable_shared_from_this<Browser> {
 public:
  Browser(asio::io_context& io, unsigned short port, int events, Samples& roundTrips)
      : stream_(io), port_(port), left_(events), roundTrips_(roundTrips) {}

  void start() {
    stream_.async_connect({asio::ip::make_address("127.0.0.1"), port_},
                          [self = shared_from_this()](beast::error_code ec) {
                            if (!ec) self->request(http::verb::get, "/", {}, &Browser::onPage);
                          });
  }

 private:
  using Step = void (Browser::*)();

  // Keeps one request in flight at a time: the next one is sent only from the previous read's
  // handler. response_ is reset so no fields carry over, and sent_ marks the start of the round
  // trip. Any error silently ends this browser's chain.
  void request(http::verb verb, const char* target, std::string body, Step next) {
    request_ = {verb, target, 11};
    request_.set(http::field::host, "127.0.0.1");
    if (!cookie_.empty()) request_.set(http::field::cookie, cookie_);
    request_.body() = std::move(body);
    request_.prepare_payload();
    response_ = {};
    sent_ = Clock::now();
    http::async_write(stream_, request_, [self = shared_from_this(), next](beast::error_code ec, std::size_t) {
      if (ec) return;
      http::async_read(self->stream_, self->buffer_, self->response_,
                       [self, next](beast::error_code ec, std::size_t) {
                         if (!ec) ((*self).*next)();
                       });
    });
  }

  void onPage() {
    std::string cookie(response_[http::field::set_cookie]);
    // Keeps only name=value, dropping the cookie attributes after the first ';'.
    cookie_ = cookie.substr(0, cookie.find(';'));
    const std::string& page = response_.body();
    // 25 is the length of the searched text, and the token is the 32 characters that follow it.
    token_ = page.substr(page.find("name=\"vq-token\" content=\"") + 25, 32);
    post({{"k", "start"}, {"sw", 1366}, {"sh", 768}, {"pw", 1366}, {"ph", 680}}, {}, &Browser::onEvent);
  }

  void post(nlohmann::json event, nlohmann::json values, Step next) {
    nlohmann::json body = {{"t", token_}, {"seq", ++seq_}, {"v", std::move(values)}, {"e", std::move(event)}};
    request(http::verb::post, "/ui/event", body.dump(), next);
  }

  void onEvent() {
    // The reply to the start event arrives with seq_ 1 and is not sampled.
    if (seq_ > 1) roundTrips_.add(std::chrono::duration<double, std::micro>(Clock::now() - sent_).count());
    // Uses a post-decrement. With EVENTS 100, the calls that see 100 down to 1 send an event and
    // the one that sees 0 stops. left_ then runs 99 down to 0, so the odd values send 50 clicks
    // and the even values send 50 exits, beginning with a click.
    if (left_-- <= 0) return;
    if (left_ % 2)
      post({{"k", "click"}, {"f", "TBenchMainForm"}, {"w", "bAccion"}}, nlohmann::json::array(), &Browser::onEvent);
    else
      post({{"k", "exit"}, {"f", "TBenchMainForm"}, {"w", "eBusqueda"}},
           {{"TBenchMainForm", "eBusqueda", "texto " + std::to_string(left_)}}, &Browser::onEvent);
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  unsigned short port_;
  int left_;
  Samples& roundTrips_;
  std::string cookie_, token_;
  std::uint64_t seq_ = 0;
  Clock::time_point sent_;
};

}  // namespace

int main(int argc, char** argv) {
  const int sessions = argc > 1 ? std::atoi(argv[1]) : 200;
  const int events = argc > 2 ? std::atoi(argv[2]) : 100;
  Samples serverTimes, roundTrips;
  ui::ServerOptions options;
  options.address = "127.0.0.1";
  // Port 0 lets the system pick a free port, which is then read back through server.port().
  options.port = 0;
  options.workerThreads = 2;
  options.onEventTime = [&](std::chrono::microseconds t) { serverTimes.add(static_cast<double>(t.count())); };
  ui::Server server(options, bench::startMain);
  server.start();

  asio::io_context io;
  // All browsers share one io_context run on this thread, and io.run returns once every chain has
  // ended.
  for (int i = 0; i < sessions; ++i) std::make_shared<Browser>(io, server.port(), events, roundTrips)->start();
  auto began = Clock::now();
  io.run();
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  server.stop();

  // The number of completed events, which is SESSIONS × EVENTS when no browser stopped early.
  const auto done = roundTrips.micros.size();
  std::printf("sessions: %d, events: %zu in %.2f s (session starts not counted)\n", sessions, done, seconds);
  std::printf("events per second: %.0f (target >= 5000)\n", static_cast<double>(done) / seconds);
  std::printf("server time per event: p50 %.0f us (target < 1000), p99 %.0f us\n",
              percentile(serverTimes.micros, 0.5), percentile(serverTimes.micros, 0.99));
  std::printf("round trip seen by the browsers: p50 %.0f us, p99 %.0f us\n", percentile(roundTrips.micros, 0.5),
              percentile(roundTrips.micros, 0.99));
  return 0;
}
