// ui/router.h — what the server answers to each request, apart from the HTTP transport:
// sessions and their cookies, events on the session's worker strand, files, pages.
// Internal to ui/ (server.cpp drives it).
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/server.h"
#include "ui/worker_pool.h"

namespace ui {

struct Request {
  std::string address;  // the client's, after a trusted proxy's X-Forwarded-For
  bool secure = false;  // reached over HTTPS (through a proxy), so cookies get Secure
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
  std::string policy;  // Content-Security-Policy
  bool compress = true;
  // Runs on an I/O thread once the whole answer has been written.
  std::function<void()> onSent;
};

class Router {
 public:
  Router(const ServerOptions& options, std::function<void(Session&)> start);
  ~Router();

  // Decided from a request's header, before its body is read: the largest body it may carry,
  // or an answer that refuses it (an event for no session) so that no body is read.
  struct Admission {
    std::size_t bodyLimit = 0;
    std::optional<Reply> refusal;
  };
  Admission admit(const Request& head) const;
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
  void end(const SlotPtr& slot);
  void event(const SlotPtr& slot, Request& request, bool upload, Reply& reply);
  Reply resource(const SlotPtr& slot, const std::string& id);
  Reply startImage(std::string_view name) const;
  Reply staticFile(std::string_view path) const;
  Reply serverPage(std::string_view path, std::string_view query) const;
  SlotPtr find(const std::string& cookieHeader) const;
  void drop(const Slot& slot);

  ServerOptions options_;
  App app_;
  WorkerPool pool_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, SlotPtr> slots_;
  std::unordered_map<std::string, std::size_t> perAddress_;
  unsigned sweeps_ = 0;
  std::string version_;
  std::string scriptGz_, styleGz_;
  std::atomic<std::uint64_t> counter_{0};
};

}  // namespace ui
