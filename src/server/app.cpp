/*
 * Turns command-line options and Control.ini into a running web server. runApp loads the
 * configuration, writing it on first run, then prepares the global database and installs
 * process-wide limits and rules. It builds one shared site object for every session and serves
 * until stopped. Each new session runs startSession with that site and then the optional test
 * hook. Any exception escaping setup or serving is printed and becomes exit status 1.
 */
#include "server/app.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/password.h"
#include "db/connection.h"
#include "db/error.h"
#include "printing/export_files.h"
#include "printing/print_lane.h"
#include "server/configuration.h"
#include "server/limits.h"
#include "server/schema.h"
#include "server/session_start.h"
#include "ui/server.h"

namespace server {

namespace {

ui::ServerOptions serverOptions(const AppOptions& options, const Configuration& config) {
  ui::ServerOptions server;
  server.port = options.port;
  server.startFolder = options.startFolder;
  server.pageTitle = config.pageTitle();
  server.terminatedMessage = config.terminatedMessage();
  server.appName = config.pageTitle();
  server.latin1Text = true;
  applyHttpLimits(server, config);
  return server;
}

// What the sessions share. Links in e-mails point at VQ_PUBLIC_URL when the server is reached
// under another name than this machine's loopback address.
std::shared_ptr<common::Site> site(const AppOptions& options, const Configuration& config) {
  auto result = std::make_shared<common::Site>();
  // Every setting of kConfigKeys, passwords included, is copied for the sessions, keyed by its
  // name.
  for (const ConfigKey& key : kConfigKeys)
    result->settings.emplace(key.name, config.value(key.name));
  result->startFolder = options.startFolder;
  const char* address = std::getenv("VQ_PUBLIC_URL");
  result->publicAddress = address && *address ? address : "http://127.0.0.1:" + std::to_string(options.port);
  result->pool = std::make_shared<db::Pool>(config.mysql(), poolOptions(config));
  result->print = printLimits(config);
  result->maxSeleccionMasiva = static_cast<std::size_t>(config.limit("vSeleccionMasivaMaxima"));
  result->signIn = std::make_shared<common::SignInThrottle>(signInLimits(config));
  return result;
}

// The process keeps serving when MySQL is unreachable: sessions then fail on the error page.
void prepareManager(const Configuration& config) {
  try {
    db::Connection connection(config.mysql());
    // A db::Error from any step is only logged; other exceptions still reach runApp's handler.
    ensureManager(connection);
    upgradeAccountDatabases(connection);
  } catch (const db::Error& e) {
    std::cerr << "velquor: the global database is not ready: " << e.what() << '\n';
  }
}

}  // namespace

AppOptions parseAppOptions(int argc, char** argv) {
  AppOptions options;
  options.startFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option lacking its value fails the i + 1 < argc test and falls to the last branch, so
    // "--port" at the end throws "unknown argument --port".
    if (arg == "--start-folder" && i + 1 < argc) options.startFolder = argv[++i];
    else if (arg == "--port" && i + 1 < argc) options.port = static_cast<unsigned short>(std::stoul(argv[++i]));
    else if (arg == "--write-config") options.writeConfigOnly = true;
    else throw std::invalid_argument("unknown argument " + arg);
  }
  return options;
}

int runApp(const AppOptions& options, std::function<void(ui::Session&)> afterStart) {
  try {
    auto programFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
    auto config = Configuration::load(options.startFolder, SecretDefaults::load(programFolder));
    if (config.createdNow())
      std::cerr << "velquor: wrote " << (options.startFolder / "Control.ini").string() << '\n';
    // Returns only after load, so --write-config still creates a missing Control.ini.
    if (options.writeConfigOnly) return 0;
    prepareManager(config);
    checkLimitsAgree(config);
    // These process-wide settings are installed before the server is built, so no session starts
    // with the defaults.
    password::setHashLimits(hashLimits(config));
    documents::rulesOptions() = documentRules(config);
    inventory::movementOptions() = movementRules(config);
    documents::returnOptions() = returnRules(config);
    inventory::kardex::reportOptions() = inventoryReports(config);
    printing::printLane().setThreads(static_cast<int>(config.limit("vImpresionesSimultaneas")));

    auto shared = site(options, config);
    // Kept alive for the whole of server.run.
    printing::ExportSweeper exports(options.startFolder, exportOptions(config));
    ui::Server server(serverOptions(options, config),
                      [shared, afterStart](ui::Session& session) {
                        startSession(session, shared);
                        if (afterStart) afterStart(session);
                      });
    // With port 0 the real port is known only now; an explicit VQ_PUBLIC_URL is left as site() set
    // it.
    if (options.port == 0 && !std::getenv("VQ_PUBLIC_URL"))
      shared->publicAddress = "http://127.0.0.1:" + std::to_string(server.port());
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

}  // namespace server
