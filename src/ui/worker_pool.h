// ui/worker_pool.h — the threads that run the sessions' events.
//
//   ui::WorkerPool pool({.threads = 8, .maxThreads = 32});
//   auto strand = pool.strand();              // one per session
//   pool.post(strand, [] { handleEvent(); });  // one at a time per strand, in order
//
// A strand runs on at most one thread at a time, so a session whose handler is slow holds
// one worker, never more. Strands with work wait in one queue and take turns: after each
// task a strand with more work goes to the back, behind the other sessions.
// When every thread is busy and the oldest waiting task has waited `stall`, the pool adds a
// thread, up to maxThreads; threads beyond `threads` end after `idleExit` without work. So
// a few sessions with slow handlers delay the others by about `stall`, not by their length.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ui {

class WorkerPool {
 public:
  struct Options {
    int threads = 8;
    int maxThreads = 32;
    std::chrono::milliseconds stall{250};
    std::chrono::milliseconds idleExit{60000};
  };
  class Strand;
  using StrandPtr = std::shared_ptr<Strand>;

  explicit WorkerPool(Options options);
  ~WorkerPool();  // join()
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  StrandPtr strand();
  // Tasks must not throw; one that does is logged and the pool goes on.
  void post(const StrandPtr& strand, std::function<void()> task);
  // A task with no order to keep (on a strand of its own).
  void post(std::function<void()> task);
  // Tasks waiting in the strand (not counting one that runs).
  std::size_t queued(const Strand& strand) const;
  // Runs everything queued (also what those tasks post), then ends every thread. Later posts
  // are dropped. Safe to call twice.
  void join();
  std::size_t threadCount() const;

 private:
  struct Ready {
    StrandPtr strand;
    std::chrono::steady_clock::time_point since;
  };
  void spawn();  // under mutex_
  void work(std::list<std::thread>::iterator self);
  void supervise();
  void reap(std::unique_lock<std::mutex>& lock);

  const Options options_;
  mutable std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable supervisorWake_;
  std::deque<Ready> ready_;
  std::list<std::thread> threads_;
  std::vector<std::list<std::thread>::iterator> finished_;
  std::thread supervisor_;
  int live_ = 0;
  int idle_ = 0;
  bool stopping_ = false;
  bool joined_ = false;
};

}  // namespace ui
