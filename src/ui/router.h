// ui/router.h — what the server answers to each request, apart from the HTTP transport:
// sessions and their cookies, events on the session's worker strand, files, pages.
// Internal to ui/ (server.cpp drives it).
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <utility>  // before Asio under GCC 12
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include "ui/server.h"

namespace ui {

struct Request {
  std::string method;
  std::string target;
  std::string cookie;
  std::string acceptEncoding;
  std::string fileName;     // X-File-Name of an upload, percent-encoded
  std::string eventHeader;  // X-Event of an upload: the request's JSON, percent-encoded
  std::string body;
};

struct Reply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::string> setCookies;
  std::string cacheControl = "no-store";
  std::string disposition;
  std::string encoding;
  bool compress = true;
};

class Router {
 public:
  Router(const ServerOptions& options, std::function<void(Session&)> start);
  ~Router();

  // Answers through done, on a worker thread or at once.
  void route(Request request, std::function<void(Reply)> done);
  // Ends sessions idle past their deadline (and not extended by their hook).
  void sweep();
  // Ends every session; waits for running events.
  void shutdown();
  std::size_t sessionCount() const;
  // gzip when the client takes it and the body is worth it (512 bytes or more).
  static void compress(Reply& reply, const std::string& acceptEncoding);

 private:
  struct Slot;
  using SlotPtr = std::shared_ptr<Slot>;

  Reply newPage(const Request& request);
  void event(const SlotPtr& slot, Request& request, bool upload, Reply& reply);
  Reply resource(Slot& slot, std::string_view id) const;
  Reply startImage(std::string_view name) const;
  Reply staticFile(std::string_view path) const;
  Reply serverPage(std::string_view path, std::string_view query) const;
  SlotPtr find(const std::string& cookieHeader) const;
  void drop(const Slot& slot);

  ServerOptions options_;
  App app_;
  boost::asio::thread_pool pool_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, SlotPtr> slots_;
  std::string version_;
  std::string scriptGz_, styleGz_;
  std::atomic<std::uint64_t> counter_{0};
};

}  // namespace ui
