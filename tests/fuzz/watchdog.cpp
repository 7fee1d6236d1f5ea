/*
 * Runs a background thread that sleeps on a condition variable until an armed deadline passes. arm
 * sets a new deadline and request text and wakes the thread, and disarm clears the deadline. The
 * callback fires only if the deadline the thread waited for is still the current one.
 */
#include "watchdog.h"

namespace fuzz {

Watchdog::Watchdog(std::chrono::seconds limit, std::function<void(const std::string&)> onExpiry)
    : limit_(limit), onExpiry_(std::move(onExpiry)), thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void Watchdog::arm(std::string request) {
  {
    std::lock_guard lock(mutex_);
    deadline_ = std::chrono::steady_clock::now() + limit_;
    request_ = std::move(request);
  }
  changed_.notify_all();
}

void Watchdog::disarm() {
  std::lock_guard lock(mutex_);
  deadline_.reset();
}

void Watchdog::watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!deadline_) {
      changed_.wait(lock);
      continue;
    }
    auto deadline = *deadline_;
    changed_.wait_until(lock, deadline);
    // A re-arm or disarm during the wait changes deadline_, so a wait that has gone stale fires
    // nothing; onExpiry runs with the mutex held.
    if (deadline_ == deadline && std::chrono::steady_clock::now() >= deadline) onExpiry_(request_);
  }
}

}  // namespace fuzz
