// velquor — the web application server.
//
//   velquor [--start-folder DIR] [--port N] [--write-config]
//
// The start folder holds Control.ini, StartImages/ and Reports/; it defaults to the folder of
// the program. --write-config reads or creates Control.ini and exits.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "db/connection.h"
#include "db/error.h"
#include "server/configuration.h"
#include "server/schema.h"
#include "server/session_start.h"
#include "ui/server.h"

namespace {

struct Options {
  std::filesystem::path startFolder;
  unsigned short port = 8050;
  bool writeConfigOnly = false;
};

Options parse(int argc, char** argv) {
  Options options;
  options.startFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--start-folder" && i + 1 < argc) options.startFolder = argv[++i];
    else if (arg == "--port" && i + 1 < argc) options.port = static_cast<unsigned short>(std::stoul(argv[++i]));
    else if (arg == "--write-config") options.writeConfigOnly = true;
    else throw std::invalid_argument("unknown argument " + arg);
  }
  return options;
}

ui::ServerOptions serverOptions(const Options& options, const server::Configuration& config) {
  ui::ServerOptions server;
  server.port = options.port;
  server.startFolder = options.startFolder;
  server.pageTitle = config.pageTitle();
  server.terminatedMessage = config.terminatedMessage();
  server.appName = config.pageTitle();
  return server;
}

// What the sessions share. Links in e-mails point at VQ_PUBLIC_URL when the server is reached
// under another name than this machine's loopback address.
std::shared_ptr<const common::Site> site(const Options& options, const server::Configuration& config) {
  auto result = std::make_shared<common::Site>();
  for (const server::ConfigKey& key : server::kConfigKeys)
    result->settings.emplace(key.name, config.value(key.name));
  result->startFolder = options.startFolder;
  const char* address = std::getenv("VQ_PUBLIC_URL");
  result->publicAddress = address && *address ? address : "http://127.0.0.1:" + std::to_string(options.port);
  result->pool = std::make_shared<db::Pool>(config.mysql());
  return result;
}

// The process keeps serving when MySQL is unreachable: sessions then fail on the error page.
void prepareManager(const server::Configuration& config) {
  try {
    db::Connection connection(config.mysql());
    server::ensureManager(connection);
  } catch (const db::Error& e) {
    std::cerr << "velquor: the global database is not ready: " << e.what() << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options options = parse(argc, argv);
    auto programFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
    auto config = server::Configuration::load(options.startFolder,
                                              server::SecretDefaults::load(programFolder));
    if (config.createdNow())
      std::cerr << "velquor: wrote " << (options.startFolder / "Control.ini").string() << '\n';
    if (options.writeConfigOnly) return 0;
    prepareManager(config);

    auto shared = site(options, config);
    ui::Server server(serverOptions(options, config),
                      [shared](ui::Session& session) { server::startSession(session, shared); });
    std::cerr << "velquor: serving " << options.startFolder.string() << " on port " << server.port()
              << '\n';
    server.run();
    std::cerr << "velquor: stopped\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "velquor: " << e.what() << '\n';
    return 1;
  }
}
