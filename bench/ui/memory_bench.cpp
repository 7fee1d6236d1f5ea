// Memory of idle sessions: N sessions, each with the main window and a list screen open and
// its first window of rows fetched, as after a user's first minute.
//   bench_ui_memory [SESSIONS]        (default 5000)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_forms.h"
#include "ui/random.h"
#include "ui/session_dispatch.h"

namespace {

long residentKb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void send(ui::Session& session, std::uint64_t seq, nlohmann::json event) {
  nlohmann::json response;
  ui::SessionDispatch(session).handle(
      {{"seq", seq}, {"v", nlohmann::json::array()}, {"e", std::move(event)}}, response);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
  ui::App app;
  app.start = bench::startMainAndList;
  std::vector<std::unique_ptr<ui::Session>> sessions;
  sessions.reserve(count);
  const long before = residentKb();
  for (int i = 0; i < count; ++i) {
    auto session = std::make_unique<ui::Session>(ui::randomToken(), app);
    send(*session, 1, {{"k", "start"}, {"sw", 1366}, {"sh", 768}, {"pw", 1366}, {"ph", 680}});
    send(*session, 2, {{"k", "timer"}, {"f", "TBenchListForm"}, {"w", "tCargar"}});
    send(*session, 3, {{"k", "rows"}, {"f", "TBenchListForm"}, {"w", "gListado"}, {"start", 0}, {"count", 50}});
    sessions.push_back(std::move(session));
  }
  const long after = residentKb();
  std::printf("sessions: %d\n", count);
  std::printf("resident before: %ld KB, after: %ld KB\n", before, after);
  std::printf("per session: %.1f KB (target < 200 KB)\n", static_cast<double>(after - before) / count);
  return 0;
}
