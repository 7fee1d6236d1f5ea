// ui/server.h — the HTTP server of the toolkit: the page and client bundle, the browser's
// events, session files, the three server pages and StartImages/.
//
//   ui::ServerOptions options;
//   options.startFolder = startFolder;
//   options.pageTitle = config.vAppName;
//   ui::Server server(options, [](ui::Session& s) {
//     s.form<TMainMenuForm>().show();
//     s.onTimeout([](ui::Session& s) { return s.loggedIn() ? 0 : 15000; });
//   });
//   server.run();   // until SIGTERM or SIGINT
//
// Events run on a pool of worker threads, one at a time per session; the I/O threads only
// read and write HTTP. The session is found from the request's header, so a body is read
// only up to what that session may send.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ui/session.h"

namespace ui {

struct ServerOptions {
  std::string address = "0.0.0.0";
  unsigned short port = 8050;  // 0 takes any free port (see Server::port())
  // StartImages/ under it is served to everyone; nothing else of it is.
  std::filesystem::path startFolder = ".";
  std::string pageTitle = "Velquor NET R.U.N.O - Software integrado de gestión empresarial";
  std::string terminatedMessage = "Su sesión ha terminado. Gracias por usar";
  std::string appName = "Velquor NET";  // the placeholder page's title
  bool latin1Text = false;              // App::latin1Text
  int ioThreads = 1;

  // Workers run events, one at a time per session. Each running event may hold one database
  // connection, so the database pool should allow at least maxWorkerThreads connections;
  // workerThreads is what normally runs at once. When every worker has been busy for
  // workerStallMs, more are started (up to maxWorkerThreads) so that a few slow handlers do
  // not hold up the other sessions; the extra ones end when idle.
  int workerThreads = 8;
  int maxWorkerThreads = 32;
  std::int64_t workerStallMs = 250;
  // Events and uploads of one session waiting behind the one that runs; more are refused
  // with 503 (the client sends again later).
  std::size_t maxQueuedEventsPerSession = 8;

  // Request bodies. An event carries at most maxEventBytes. An upload may be as large as the
  // upload control its session shows allows, never more than maxUploadBytes; a request
  // without a session or without such a control gets maxEventBytes.
  std::size_t maxEventBytes = 1u << 20;
  std::size_t maxUploadBytes = 4u << 20;
  std::size_t maxHeaderBytes = 64u << 10;
  // The whole header (and the wait for the next request on a kept-alive connection) must
  // arrive within headerTimeoutMs. A body gets bodyTimeoutMs, then must keep arriving at
  // minBodyBytesPerSecond on average, never pausing for bodyTimeoutMs; slower clients are
  // cut off.
  std::int64_t headerTimeoutMs = 10000;
  std::int64_t bodyTimeoutMs = 10000;
  std::size_t minBodyBytesPerSecond = 4096;
  // An answer must be taken by the client within this.
  std::int64_t writeTimeoutMs = 120000;
  std::size_t maxConnections = 10000;

  // Sessions. A new page beyond either cap is refused (existing sessions go on).
  std::size_t maxSessions = 5000;
  std::size_t maxSessionsPerAddress = 200;
  std::int64_t idleTimeoutMs = 600000;
  std::int64_t idleCapMs = 3600000;

  // Files a session publishes: a download is withdrawn once fetched whole, or after
  // downloadLifetimeMs if never fetched; a viewed file (a PDF in a viewer frame) after
  // viewLifetimeMs since it was last fetched. Files owned by a widget (pictures of an
  // image) live as long as their widget shows them.
  std::int64_t downloadLifetimeMs = 600000;
  std::int64_t viewLifetimeMs = 1800000;

  // Behind a TLS proxy: cookies get Secure when secureCookies is set, or when trustProxy is
  // set and the proxy says X-Forwarded-Proto: https. With trustProxy the client's address is
  // the last one in X-Forwarded-For; never set it when clients reach the server directly,
  // or they choose their own address.
  bool secureCookies = false;
  bool trustProxy = false;

  // Told how long each event took on its worker, from reading the request to the answer
  // being ready (for logs of slow events and for measurements). Runs on worker threads.
  std::function<void(std::chrono::microseconds)> onEventTime;
};

class Server {
 public:
  // start runs for every new session (see App::start). Binds the port; throws when it cannot.
  Server(ServerOptions options, std::function<void(Session&)> start);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  unsigned short port() const;
  // Serves until SIGTERM, SIGINT or stop(); ends every session before returning.
  void run();
  // Serves on background threads; returns at once.
  void start();
  void stop();
  std::size_t sessionCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
