// fuzz/app_process.h — the application server as a child process on a free port, its output in a
// log file, so that a crash or a hang of the server is seen from outside and reported rather
// than taking the fuzzer down with it.
//
//   fuzz::AppProcess app(program, startFolder, logFile);   // throws when it does not start
//   if (auto why = app.died()) ...                         // "killed by signal 11", ...
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fuzz {

class AppProcess {
 public:
  // Waits until the program says on which port it listens; throws std::runtime_error with the
  // log's tail when it ends or stays silent instead.
  AppProcess(const std::filesystem::path& program, const std::filesystem::path& startFolder,
             std::filesystem::path log);
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  unsigned short port() const { return port_; }
  // How the process ended, once it has; nothing while it runs.
  std::optional<std::string> died();
  // Asks the server to stop; how it ended when that was not a clean exit.
  std::optional<std::string> stop();
  std::string logTail(std::size_t bytes = 4000) const;
  const std::filesystem::path& log() const { return log_; }

 private:
  std::optional<std::string> reap(int options);

  pid_t pid_ = -1;
  std::filesystem::path log_;
  unsigned short port_ = 0;
  std::optional<std::string> ended_;
};

}  // namespace fuzz
