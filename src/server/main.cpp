// velquor — the web application server.
//
//   velquor [--start-folder DIR] [--port N] [--write-config]
//
// The start folder holds Control.ini, StartImages/ and Reports/; it defaults to the folder of
// the program. --write-config reads or creates Control.ini and exits.
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#include "db/connection.h"
#include "db/error.h"
#include "server/configuration.h"
#include "server/schema.h"

namespace {

struct Options {
  std::filesystem::path startFolder;
  unsigned port = 8050;
  bool writeConfigOnly = false;
};

Options parse(int argc, char** argv) {
  Options options;
  options.startFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--start-folder" && i + 1 < argc) options.startFolder = argv[++i];
    else if (arg == "--port" && i + 1 < argc) options.port = std::stoul(argv[++i]);
    else if (arg == "--write-config") options.writeConfigOnly = true;
    else throw std::invalid_argument("unknown argument " + arg);
  }
  return options;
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

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::cerr << "velquor: started in " << options.startFolder.string() << '\n';
    int signal = 0;
    sigwait(&signals, &signal);
    std::cerr << "velquor: stopping on " << strsignal(signal) << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "velquor: " << e.what() << '\n';
    return 1;
  }
}
