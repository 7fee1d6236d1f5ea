// printing/print_lane.h — where prints run: a few threads of their own at a lower CPU
// priority. A print takes a core for tens of milliseconds; run there, it takes what the
// sessions typing leave, and prints beyond the lane's threads wait their turn.
//
//   printing::printLane().setThreads(1);                  // at start, from Control.ini
//   printing::printLane().run([&] { result = report::print(request); });
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace printing {

class PrintLane {
 public:
  explicit PrintLane(int threads) : wanted_(threads) {}
  ~PrintLane();
  PrintLane(const PrintLane&) = delete;
  PrintLane& operator=(const PrintLane&) = delete;

  // Before the first print; later calls change nothing.
  void setThreads(int threads);
  // Runs job on a thread of the lane and waits for it; what it throws is thrown here.
  void run(std::function<void()> job);

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> jobs_;
  std::vector<std::thread> threads_;
  int wanted_;
  bool stopping_ = false;
};

PrintLane& printLane();

}  // namespace printing
