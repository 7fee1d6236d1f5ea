#include "http_client.h"

#include <utility>  // before Asio under GCC 12
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "ui/cookies.h"

namespace uitest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using nlohmann::json;

json click(std::string_view form, std::string_view widget) {
  return {{"k", "click"}, {"f", form}, {"w", widget}};
}

Response HttpClient::send(std::string_view method, const std::string& target, std::string body,
                          const std::map<std::string, std::string>& headers) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect({asio::ip::make_address("127.0.0.1"), port_});
  // Version 11 is HTTP/1.1.
  http::request<http::string_body> request(http::string_to_verb({method.data(), method.size()}), target, 11);
  request.set(http::field::host, "127.0.0.1");
  if (!cookie.empty()) request.set(http::field::cookie, cookie);
  for (const auto& [k, v] : this->headers) request.set(k, v);
  // Per-call headers are set after the client-wide ones, so a per-call header replaces a
  // client-wide header of the same name.
  for (const auto& [k, v] : headers) request.set(k, v);
  request.body() = std::move(body);
  // prepare_payload sets Content-Length from the body.
  request.prepare_payload();
  beast::error_code ec;
  http::write(stream, request, ec);
  // A refusal may come before the whole body was taken: read the answer all the same.
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // 64 << 20 allows bodies of up to 64 MiB.
  parser.body_limit(64 << 20);
  http::read(stream, buffer, parser, ec);
  Response r;
  // A default Response is returned only when the read fails before the headers are parsed; an
  // error after that still returns the parsed status and headers.
  if (ec && !parser.is_header_done()) return r;
  auto& message = parser.get();
  r.status = message.result_int();
  for (const auto& field : message) {
    // Set-Cookie may repeat, so each value is kept in a list. Other headers go into a map, where a
    // repeated name keeps its last value.
    if (field.name() == http::field::set_cookie)
      r.cookies.emplace_back(field.value());
    else
      r.headers[std::string(field.name_string())] = std::string(field.value());
  }
  r.body = message.body();
  return r;
}

Response HttpClient::openPage(const std::string& target) {
  Response page = send("GET", target);
  if (page.status != 200 || page.cookies.empty()) return page;
  // Only the name=value part before the first ';' is kept, which drops the cookie's attributes.
  cookie = page.cookies.at(0).substr(0, page.cookies.at(0).find(';'));
  // 25 is the length of the searched prefix, so the token is read as the 32 characters right after
  // it.
  auto at = page.body.find("name=\"vq-token\" content=\"") + 25;
  token = page.body.substr(at, 32);
  // Resetting seq makes the start event go out as seq 1.
  seq = 0;
  return event({{"k", "start"}, {"sw", 1366}, {"sh", 768}, {"pw", 1366}, {"ph", 700}});
}

std::string HttpClient::eventBody(const json& e, const json& values) const {
  // The next number is sent as seq+1 without changing seq, which advances only once the server
  // accepts the event.
  return json{{"t", token}, {"seq", seq + 1}, {"v", values}, {"e", e}}.dump();
}

Response HttpClient::event(json e, json values, const std::map<std::string, std::string>& headers) {
  Response r = send("POST", "/ui/event", eventBody(e, values), headers);
  if (r.status == 200) ++seq;
  return r;
}

Response HttpClient::upload(std::string_view form, std::string_view widget, std::string bytes,
                            std::string_view fileName) {
  json e = {{"k", "upload"}, {"f", form}, {"w", widget}};
  // The file bytes form the body, while the event travels percent-encoded in X-Event with an empty
  // values array.
  Response r = send("POST", "/ui/upload", std::move(bytes),
                    {{"X-Event", ui::percentEncode(eventBody(e, json::array()))},
                     {"X-File-Name", ui::percentEncode(fileName)}});
  if (r.status == 200) ++seq;
  return r;
}

RawAnswer rawExchange(unsigned short port, std::string_view bytes, std::chrono::milliseconds timeout,
                      bool finish) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect({asio::ip::make_address("127.0.0.1"), port});
  beast::error_code ec;
  asio::write(stream.socket(), asio::buffer(bytes.data(), bytes.size()), ec);
  // Shutting down the send side lets the server see the end of input while the answer can still be
  // read.
  if (finish) stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
  RawAnswer answer;
  std::array<char, 4096> chunk;
  // One deadline covers every read in the loop, not each read on its own.
  stream.expires_after(timeout);
  for (;;) {
    std::size_t n = 0;
    stream.async_read_some(asio::buffer(chunk), [&](beast::error_code e, std::size_t got) {
      ec = e;
      n = got;
    });
    // run() stops after each read completes, so the context is restarted before it runs the next
    // read.
    io.restart();
    io.run();
    // Bytes are appended before the error check, so data from a read that ended with an error is
    // kept.
    answer.bytes.append(chunk.data(), n);
    if (ec) break;
  }
  // Only EOF or a reset counts as the server closing the connection; a timeout leaves closed
  // false.
  answer.closed = ec == asio::error::eof || ec == asio::error::connection_reset;
  return answer;
}

}  // namespace uitest
