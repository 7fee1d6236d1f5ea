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
// read and write HTTP.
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
  int ioThreads = 1;
  int workerThreads = 4;
  std::size_t maxEventBytes = 1u << 20;
  std::size_t maxUploadBytes = 64u << 20;
  std::size_t maxConnections = 10000;
  std::int64_t idleTimeoutMs = 600000;
  std::int64_t idleCapMs = 3600000;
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
