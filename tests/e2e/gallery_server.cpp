// Serves the toolkit's gallery for the browser tests:
//   gallery_server START_FOLDER      prints "port N" once listening, stops on SIGTERM.
#include <cstdio>

#include "gallery_form.h"
#include "ui/server.h"

int main(int argc, char** argv) {
  ui::ServerOptions options;
  options.address = "127.0.0.1";
  options.port = 0;
  options.startFolder = argc > 1 ? argv[1] : ".";
  options.workerThreads = 2;
  ui::Server server(options, gallery::start);
  std::printf("port %u\n", static_cast<unsigned>(server.port()));
  std::fflush(stdout);
  server.run();
  return 0;
}
