/*
 * Runs posted tasks on a set of threads under one mutex, one task of a strand at a time. post()
 * appends a task to its strand and queues the strand at the back of the ready queue if it is not
 * already scheduled. A worker takes the front strand, runs one task unlocked, and requeues the
 * strand at the back if more is left. A supervisor thread adds a worker when none is idle and the
 * front has waited the stall time, and joins workers that ended. join() stops the supervisor, then
 * lets the workers drain the queue before joining them.
 */
#include "ui/worker_pool.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

namespace ui {

class WorkerPool::Strand {
 public:
  std::deque<std::function<void()>> tasks;
  bool scheduled = false;  // in the ready queue or running
};

namespace {

void runTask(const std::function<void()>& task) {
  try {
    task();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ui: worker task failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "ui: worker task failed with an unknown exception\n");
  }
}

}  // namespace

WorkerPool::WorkerPool(Options options) : options_(options) {
  std::lock_guard lock(mutex_);
  // At least one worker even when threads is zero or negative; spawn() needs the mutex held.
  for (int i = 0; i < std::max(1, options_.threads); ++i) spawn();
  supervisor_ = std::thread([this] { supervise(); });
}

WorkerPool::~WorkerPool() { join(); }

WorkerPool::StrandPtr WorkerPool::strand() { return std::make_shared<Strand>(); }

void WorkerPool::post(const StrandPtr& strand, std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (joined_) return;
  strand->tasks.push_back(std::move(task));
  if (strand->scheduled) return;
  strand->scheduled = true;
  ready_.push_back({strand, std::chrono::steady_clock::now()});
  workAvailable_.notify_one();
  // With no idle worker, only the supervisor can add a thread for this task.
  if (idle_ == 0) supervisorWake_.notify_one();
}

void WorkerPool::post(std::function<void()> task) { post(strand(), std::move(task)); }

std::size_t WorkerPool::queued(const Strand& strand) const {
  std::lock_guard lock(mutex_);
  return strand.tasks.size();
}

std::size_t WorkerPool::threadCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(live_);
}

void WorkerPool::spawn() {
  ++live_;
  ++idle_;  // until it looks at the queue, so the supervisor does not start another for it
  // List nodes keep their place, so the thread can hand its own iterator to finished_ when it
  // ends.
  threads_.emplace_front();
  auto self = threads_.begin();
  *self = std::thread([this, self] { work(self); });
}

void WorkerPool::work(std::list<std::thread>::iterator self) {
  std::unique_lock lock(mutex_);
  --idle_;
  for (;;) {
    if (ready_.empty()) {
      if (stopping_) break;
      ++idle_;
      bool woken = workAvailable_.wait_for(lock, options_.idleExit,
                                           [this] { return !ready_.empty() || stopping_; });
      --idle_;
      // Only a wait that timed out ends a thread, and only while more threads are alive than the
      // base count.
      if (!woken && live_ > std::max(1, options_.threads)) break;
      continue;
    }
    StrandPtr strand = std::move(ready_.front().strand);
    ready_.pop_front();
    std::function<void()> task = std::move(strand->tasks.front());
    strand->tasks.pop_front();
    if (!ready_.empty() && idle_ == 0) supervisorWake_.notify_one();
    lock.unlock();
    runTask(task);
    task = nullptr;  // its captures go before the lock is taken again
    lock.lock();
    // A strand with more work goes to the back with a fresh time, behind the strands already
    // waiting.
    if (strand->tasks.empty())
      strand->scheduled = false;
    else
      ready_.push_back({std::move(strand), std::chrono::steady_clock::now()});
  }
  --live_;
  finished_.push_back(self);
  supervisorWake_.notify_one();
}

void WorkerPool::supervise() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    reap(lock);
    if (ready_.empty() || idle_ > 0) {
      supervisorWake_.wait(lock);
      continue;
    }
    // Example: with stall at 250 ms, a strand queued at t=0 while every worker is busy gets a new
    // thread at t=250 ms.
    auto due = ready_.front().since + options_.stall;
    if (std::chrono::steady_clock::now() < due) {
      supervisorWake_.wait_until(lock, due);
      continue;
    }
    if (live_ < options_.maxThreads) {
      spawn();
      std::fprintf(stderr, "ui: every worker busy for %lld ms, now %d workers\n",
                   static_cast<long long>(options_.stall.count()), live_);
    } else {
      supervisorWake_.wait(lock);
    }
  }
}

void WorkerPool::reap(std::unique_lock<std::mutex>& lock) {
  auto done = std::exchange(finished_, {});
  std::vector<std::thread> ended;
  for (auto it : done) {
    ended.push_back(std::move(*it));
    threads_.erase(it);
  }
  // Joins with the mutex released, so other threads can post and work while it waits.
  lock.unlock();
  for (auto& t : ended) t.join();
  lock.lock();
}

void WorkerPool::join() {
  {
    std::lock_guard lock(mutex_);
    // A second call returns at once.
    if (stopping_) return;
    stopping_ = true;
  }
  workAvailable_.notify_all();
  supervisorWake_.notify_all();
  supervisor_.join();
  // Workers drain the queue before they end; what their tasks post still runs.
  std::list<std::thread> all;
  {
    std::unique_lock lock(mutex_);
    all.swap(threads_);
    finished_.clear();
  }
  for (auto& t : all)
    if (t.joinable()) t.join();
  std::lock_guard lock(mutex_);
  // Set only after every worker ended, so tasks posted while the queue drains are still queued and
  // run.
  joined_ = true;
  ready_.clear();
}

}  // namespace ui
