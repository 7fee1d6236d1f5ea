/*
 * Starts the server program as a forked child whose output goes to a log file, and learns its port
 * by polling that log for "on port N". The constructor polls up to 1200 times at 50 ms intervals.
 * It throws if the child ends first or if the minute runs out. died() checks the child without
 * blocking, and stop() sends SIGTERM and then waits. reap stores the first outcome in ended_, so
 * died, stop and the destructor later return that text instead of waiting on the pid again.
 */
#include "app_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fuzz {

AppProcess::AppProcess(const std::filesystem::path& program, const std::filesystem::path& startFolder,
                       std::filesystem::path log)
    : log_(std::move(log)) {
  // The strings are built before fork, so the child only hands existing buffers to open and execl.
  const std::string programText = program.string(), folderText = startFolder.string(), logText = log_.string();
  // An earlier run's log would name an old port.
  std::filesystem::remove(log_);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + programText);
  if (pid_ == 0) {
    // The server must not outlive a fuzzer that was killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If open fails, the child keeps the parent's stdout and stderr, so no log appears and the
    // parent's polling reads an empty tail.
    int fd = open(logText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    }
    // Port 0 is passed, and the port actually used is read back from the log.
    execl(programText.c_str(), programText.c_str(), "--start-folder", folderText.c_str(), "--port", "0",
          static_cast<char*>(nullptr));
    // This is reached only when execl fails, which the parent sees as "exited with status 127".
    _exit(127);
  }
  const std::regex listening("on port ([0-9]+)");
  for (int i = 0; i < 1200; ++i) {
    std::smatch match;
    // The search reads up to the last 100000 bytes rather than the default 4000, so a busy startup
    // does not push the announcement out of view.
    std::string text = logTail(100000);
    if (std::regex_search(text, match, listening)) {
      port_ = static_cast<unsigned short>(std::stoul(match[1]));
      return;
    }
    if (auto why = died()) throw std::runtime_error("the server " + *why + " while starting:\n" + text);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("the server did not say its port within a minute:\n" + logTail());
}

AppProcess::~AppProcess() {
  if (!ended_) stop();
}

std::optional<std::string> AppProcess::reap(int options) {
  if (ended_) return ended_;
  int status = 0;
  // With WNOHANG a running child makes waitpid return 0, which yields nullopt and leaves ended_
  // unset.
  if (waitpid(pid_, &status, options) != pid_) return std::nullopt;
  if (WIFSIGNALED(status)) ended_ = "was killed by signal " + std::to_string(WTERMSIG(status));
  else ended_ = "exited with status " + std::to_string(WEXITSTATUS(status));
  return ended_;
}

std::optional<std::string> AppProcess::died() { return reap(WNOHANG); }

std::optional<std::string> AppProcess::stop() {
  if (!ended_) kill(pid_, SIGTERM);
  auto why = reap(0);
  // A server that dies from the SIGTERM itself reports "was killed by signal …", so only exit
  // status 0 counts as clean.
  return why == "exited with status 0" ? std::nullopt : why;
}

std::string AppProcess::logTail(std::size_t bytes) const {
  std::ifstream in(log_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  // A missing log reads as "". For a 10000-byte log and bytes 4000, this returns substr(6000).
  return all.size() > bytes ? all.substr(all.size() - bytes) : all;
}

}  // namespace fuzz
