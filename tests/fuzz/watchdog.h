// fuzz/watchdog.h — a request left unanswered for too long ends the run with a report: a server
// that hangs must fail the run, not stall it.
//
//   fuzz::Watchdog watchdog(std::chrono::seconds(30), [](const std::string& request) { ...; _Exit(1); });
//   watchdog.arm("POST /ui/event ...");  ...  watchdog.disarm();
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace fuzz {

class Watchdog {
 public:
  // onExpiry runs on the watchdog's thread with the request's description and must not return.
  Watchdog(std::chrono::seconds limit, std::function<void(const std::string&)> onExpiry);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void arm(std::string request);
  void disarm();

 private:
  void watch();

  std::chrono::seconds limit_;
  std::function<void(const std::string&)> onExpiry_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::string request_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace fuzz
