// HTTP transport of the toolkit on Boost.Beast: accepts connections, reads requests with a
// body limit that depends on the target and the session, under header and body deadlines,
// hands them to the Router and writes its replies.
#include "ui/server.h"

#include <condition_variable>
#include <csignal>
#include <limits>
#include <cstdio>
#include <thread>

#include <utility>  // before Asio under GCC 12
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "ui/router.h"

namespace ui {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// The client's address and whether it came over HTTPS: the peer's, unless a trusted proxy
// forwarded the request (it appends the address it saw to X-Forwarded-For).
void identifyClient(const ServerOptions& options, const tcp::socket& socket,
                    const http::request_parser<http::string_body>::value_type& message, Request& request) {
  beast::error_code ec;
  auto peer = socket.remote_endpoint(ec);
  request.address = ec ? std::string() : peer.address().to_string();
  request.secure = options.secureCookies;
  if (!options.trustProxy) return;
  auto header = message["X-Forwarded-For"];
  std::string_view forwarded(header.data(), header.size());
  if (auto comma = forwarded.rfind(','); comma != std::string_view::npos) forwarded.remove_prefix(comma + 1);
  while (!forwarded.empty() && forwarded.front() == ' ') forwarded.remove_prefix(1);
  while (!forwarded.empty() && forwarded.back() == ' ') forwarded.remove_suffix(1);
  if (!forwarded.empty()) request.address = std::string(forwarded);
  if (beast::iequals(message["X-Forwarded-Proto"], "https")) request.secure = true;
}

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Router& router, const ServerOptions& options,
             std::atomic<std::size_t>& open)
      : stream_(std::move(socket)), router_(router), options_(options), open_(open) {}
  ~Connection() { --open_; }

  void start() { readHeader(); }

 private:
  using Clock = std::chrono::steady_clock;

  // Also the wait for the next request of a kept-alive connection.
  void readHeader() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(options_.maxHeaderBytes));
    // The limit depends on the session, known once the header is read (onHeader).
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    stream_.expires_after(std::chrono::milliseconds(options_.headerTimeoutMs));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              self->onHeader(ec);
                            });
  }

  // The session is found before any of the body is read, so the body is read only up to
  // what that session may send.
  void onHeader(beast::error_code ec) {
    if (ec) return malformed(ec);
    auto& message = parser_->get();
    keepAlive_ = message.keep_alive();
    request_ = Request();
    identifyClient(options_, stream_.socket(), message, request_);
    request_.method = std::string(message.method_string());
    request_.target = std::string(message.target());
    request_.cookie = std::string(message[http::field::cookie]);
    request_.acceptEncoding = std::string(message[http::field::accept_encoding]);
    request_.fileName = std::string(message["X-File-Name"]);
    request_.eventHeader = std::string(message["X-Event"]);
    Router::Admission admission = router_.admit(request_);
    if (admission.refusal) return refuse(std::move(*admission.refusal));
    if (auto length = parser_->content_length(); length && *length > admission.bodyLimit) return tooLarge();
    parser_->body_limit(admission.bodyLimit);
    bodyStart_ = Clock::now();
    received_ = 0;
    readBody();
  }

  // After bodyTimeoutMs the body must keep coming at minBodyBytesPerSecond on average, and
  // never pause for bodyTimeoutMs (a fast start buys no long stall).
  void readBody() {
    if (parser_->is_done()) return onBody();
    const std::chrono::milliseconds grace(options_.bodyTimeoutMs);
    auto deadline = bodyStart_ + grace;
    if (options_.minBodyBytesPerSecond > 0)
      deadline += std::chrono::milliseconds(received_ * 1000 / options_.minBodyBytesPerSecond);
    stream_.expires_at(std::min(deadline, Clock::now() + grace));
    http::async_read_some(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
                            if (ec == http::error::body_limit) return self->tooLarge();
                            if (ec) return self->malformed(ec);
                            self->received_ += bytes;
                            self->readBody();
                          });
  }

  void onBody() {
    stream_.expires_never();  // a long report may run for minutes
    request_.body = std::move(parser_->get().body());
    router_.route(std::move(request_), [self = shared_from_this()](Reply reply) {
      asio::post(self->stream_.get_executor(),
                 [self, reply = std::move(reply)]() mutable { self->write(std::move(reply)); });
    });
  }

  // Answers without reading the body, then closes: the body would be the next request.
  void refuse(Reply reply) {
    keepAlive_ = false;
    write(std::move(reply));
  }

  // Broken HTTP gets a plain refusal; a client that went away or was too slow, nothing.
  void malformed(beast::error_code ec) {
    const bool parse = ec.category() == http::make_error_code(http::error::bad_value).category() &&
                       ec != http::error::end_of_stream && ec != http::error::partial_message;
    if (!parse) return close();
    Reply reply;
    reply.status = ec == http::error::header_limit ? 431 : 400;
    reply.body = R"({"error":"malformed request"})";
    refuse(std::move(reply));
  }

  void tooLarge() {
    Reply reply;
    reply.status = 413;
    reply.body = R"({"error":"request too large"})";
    refuse(std::move(reply));
  }

  void write(Reply reply) {
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(reply.status), 11);
    response->set(http::field::server, "velquor");
    response->set(http::field::content_type, reply.contentType);
    response->set(http::field::cache_control, reply.cacheControl);
    response->set("X-Content-Type-Options", "nosniff");
    response->set("X-Frame-Options", "SAMEORIGIN");
    response->set("Referrer-Policy", "same-origin");
    if (!reply.policy.empty()) response->set("Content-Security-Policy", reply.policy);
    if (!reply.encoding.empty()) {
      response->set(http::field::content_encoding, reply.encoding);
      response->set(http::field::vary, "Accept-Encoding");
    }
    if (!reply.disposition.empty()) response->set(http::field::content_disposition, reply.disposition);
    for (const auto& cookie : reply.setCookies) response->insert(http::field::set_cookie, cookie);
    response->body() = std::move(reply.body);
    response->keep_alive(keepAlive_);
    response->prepare_payload();
    stream_.expires_after(std::chrono::milliseconds(options_.writeTimeoutMs));
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, sent = std::move(reply.onSent)](
                          beast::error_code ec, std::size_t) {
                        if (!ec && sent) sent();
                        if (ec || !self->keepAlive_) return self->close();
                        self->readHeader();
                      });
  }

  // Shuts our side, then reads until the client closes: closing with unread data would
  // reset the connection and lose the answer just written (a refused large body).
  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(std::chrono::seconds(5));
    drain();
  }

  void drain() {
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->drain();
    });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  Request request_;
  Clock::time_point bodyStart_;
  std::size_t received_ = 0;
  Router& router_;
  const ServerOptions& options_;
  std::atomic<std::size_t>& open_;
  std::array<char, 4096> scratch_;
  bool keepAlive_ = true;
};

}  // namespace

struct Server::Impl {
  Impl(ServerOptions o, std::function<void(Session&)> start)
      : options(std::move(o)), router(options, std::move(start)), acceptor(io), sweeper(io), signals(io) {
    tcp::endpoint endpoint(asio::ip::make_address(options.address), options.port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
  }

  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        if (acceptor.is_open()) accept();
        return;
      }
      if (open >= options.maxConnections) {
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        ++open;
        std::make_shared<Connection>(std::move(socket), router, options, open)->start();
      }
      accept();
    });
  }

  void sweep() {
    sweeper.expires_after(std::chrono::seconds(1));
    sweeper.async_wait([this](beast::error_code ec) {
      if (ec) return;
      router.sweep();
      sweep();
    });
  }

  void start() {
    if (!threads.empty()) return;
    accept();
    sweep();
    for (int i = 0; i < std::max(1, options.ioThreads); ++i) threads.emplace_back([this] { io.run(); });
  }

  void requestStop() {
    std::lock_guard lock(mutex);
    stopRequested = true;
    done.notify_all();
  }

  void stop() {
    {
      std::lock_guard lock(mutex);
      if (stopped) return;
      stopped = true;
      done.notify_all();
    }
    asio::post(io, [this] {
      beast::error_code ignored;
      acceptor.close(ignored);
      sweeper.cancel();
      signals.cancel();
    });
    io.stop();
    for (auto& t : threads)
      if (t.joinable()) t.join();
    router.shutdown();
  }

  ServerOptions options;
  asio::io_context io;
  Router router;
  tcp::acceptor acceptor;
  asio::steady_timer sweeper;
  asio::signal_set signals;
  std::vector<std::thread> threads;
  std::atomic<std::size_t> open{0};
  std::mutex mutex;
  std::condition_variable done;
  bool stopRequested = false;
  bool stopped = false;
};

Server::Server(ServerOptions options, std::function<void(Session&)> start)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(start))) {}

Server::~Server() { stop(); }

unsigned short Server::port() const { return impl_->acceptor.local_endpoint().port(); }

void Server::start() { impl_->start(); }

void Server::run() {
  impl_->signals.add(SIGINT);
  impl_->signals.add(SIGTERM);
  impl_->signals.async_wait([this](beast::error_code ec, int signal) {
    if (ec) return;
    std::fprintf(stderr, "ui: signal %d, stopping\n", signal);
    impl_->requestStop();
  });
  start();
  {
    std::unique_lock lock(impl_->mutex);
    impl_->done.wait(lock, [this] { return impl_->stopRequested || impl_->stopped; });
  }
  stop();
}

void Server::stop() { impl_->stop(); }

std::size_t Server::sessionCount() const { return impl_->router.sessionCount(); }

}  // namespace ui
