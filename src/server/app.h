// server/app.h — the web application server as a program runs it: options from the command
// line, Control.ini from the start folder, the global database prepared, sessions served.
//
//   return server::runApp(server::parseAppOptions(argc, argv));
//
// A test program may pass its own session start, which runs after the shell's own.
#pragma once
#include <filesystem>
#include <functional>

#include "ui/session.h"

namespace server {

struct AppOptions {
  std::filesystem::path startFolder;  // defaults to the program's folder
  unsigned short port = 8050;         // 0: any free port, printed at start
  bool writeConfigOnly = false;
};

// Throws std::invalid_argument for an unknown argument.
AppOptions parseAppOptions(int argc, char** argv);

// Serves until stopped; the exit status of the program.
int runApp(const AppOptions& options, std::function<void(ui::Session&)> afterStart = {});

}  // namespace server
