// Serving windows of a 200,000-row grid: the time of one "rows" request, from the request
// object to the JSON text of the answer, at the start, the middle and after a sort.
//   bench_ui_grid [ROWS]        (default 200000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_forms.h"
#include "ui/random.h"
#include "ui/session_dispatch.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point began) {
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

// Drives a session in-process through SessionDispatch, with no HTTP, numbering requests with seq.
struct Bench {
  ui::App app;
  std::unique_ptr<ui::Session> session;
  std::uint64_t seq = 0;

  double request(nlohmann::json event) {
    auto began = Clock::now();
    nlohmann::json response;
    ui::SessionDispatch(*session).handle(
        {{"seq", ++seq}, {"v", nlohmann::json::array()}, {"e", std::move(event)}}, response);
    // Serialising the reply falls inside the timed span; the resulting text is then dropped.
    std::string text = response.dump();
    return millisSince(began);
  }
  double window(std::size_t start) {
    return request({{"k", "rows"}, {"f", "TBenchListForm"}, {"w", "gListado"}, {"start", start}, {"count", 50}});
  }
};

// Takes the upper middle for even sizes, so 50 values give index 25; both callers pass 50 values.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument gives 0 rows.
  const std::size_t rows = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
  Bench b;
  b.app.start = bench::startMainAndList;
  b.session = std::make_unique<ui::Session>(ui::randomToken(), b.app);
  // The start event opens both forms before the list form is looked up below.
  b.request({{"k", "start"}, {"sw", 1366}, {"sh", 768}, {"pw", 1366}, {"ph", 680}});

  auto began = Clock::now();
  // The table is built outside the serving timings and reported separately.
  auto table = bench::listRows(rows);
  const double build = millisSince(began);
  auto& list = b.session->form<bench::TBenchListForm>();
  // The table goes straight to the grid, without any tCargar timer event.
  list.gListado.setSource(table);

  const double first = b.window(0);
  std::vector<double> again, middle;
  for (int i = 0; i < 50; ++i) again.push_back(b.window(0));
  // Times fifty consecutive windows from the middle; with 200,000 rows they start at 100000,
  // 100050 and on up to 102450.
  for (int i = 0; i < 50; ++i) middle.push_back(b.window(rows / 2 + i * 50));
  // Sorts the whole table by Nombre descending, then times the first window of the sorted order.
  const double sort = b.request({{"k", "sort"}, {"f", "TBenchListForm"}, {"w", "gListado"}, {"field", "Nombre"}, {"desc", true}});
  const double afterSort = b.window(0);

  std::printf("rows: %zu (building the in-memory table: %.1f ms, not part of serving)\n", rows, build);
  std::printf("first window of 50 rows: %.3f ms (target < 20 ms)\n", first);
  std::printf("window at the start, median of 50: %.3f ms\n", median(again));
  std::printf("window in the middle, median of 50: %.3f ms\n", median(middle));
  std::printf("sort by a text column (whole table): %.1f ms, then first window: %.3f ms\n", sort, afterSort);
  return 0;
}
