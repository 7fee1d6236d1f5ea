#include "printing/print_lane.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace printing {

namespace {
// Nice 10: about a tenth of the weight of a session's thread when both want the CPU.
constexpr int kPrintNice = 10;
}  // namespace

PrintLane::~PrintLane() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void PrintLane::setThreads(int threads) {
  std::lock_guard lock(mutex_);
  if (threads_.empty()) wanted_ = threads;
}

void PrintLane::run(std::function<void()> job) {
  std::packaged_task<void()> task(std::move(job));
  std::future<void> done = task.get_future();
  {
    std::lock_guard lock(mutex_);
    while (static_cast<int>(threads_.size()) < wanted_) threads_.emplace_back([this] { work(); });
    jobs_.push_back(std::move(task));
  }
  wake_.notify_one();
  done.get();
}

void PrintLane::work() {
  // Per thread on Linux; a lane thread never needs its priority back.
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPrintNice) != 0)
    std::perror("velquor: print lane priority");
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    std::packaged_task<void()> task = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

PrintLane& printLane() {
  static PrintLane lane(1);
  return lane;
}

}  // namespace printing
