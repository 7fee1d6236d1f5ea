// velquor — the web application server.
//
//   velquor [--start-folder DIR] [--port N] [--write-config]
//
// The start folder holds Control.ini, StartImages/ and Reports/; it defaults to the folder of
// the program. --write-config reads or creates Control.ini and exits.
#include <iostream>
#include <stdexcept>

#include "server/app.h"

int main(int argc, char** argv) {
  try {
    return server::runApp(server::parseAppOptions(argc, argv));
  } catch (const std::invalid_argument& e) {
    std::cerr << "velquor: " << e.what() << '\n';
    return 2;
  }
}
