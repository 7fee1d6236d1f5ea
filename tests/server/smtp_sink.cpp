/*
 * Runs a throw-away SMTP server for tests as a forked python3 aiosmtpd child whose standard output
 * goes to a log file in the test temp folder. The constructor picks a loopback port, forks and
 * execs the server, then polls until the port accepts connections. received() rereads the whole
 * log until a marker shows up, and the destructor stops and reaps the child. quotedPrintableDecode
 * is a standalone helper for message bodies read back from that log.
 */
#include "server/smtp_sink.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// True once something listens on the loopback port. The socket is closed either way, so each probe
// costs one short connection.
bool accepts(unsigned port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

}  // namespace

unsigned freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is still zero here, so the kernel picks a free ephemeral port and getsockname reads
  // it back. The socket is closed before returning, so another process could take the port before
  // the child binds it.
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

// log_ is built from port_, which works only because port_ is declared first and members
// initialise in declaration order.
SmtpSink::SmtpSink() : port_(freePort()), log_(testing::TempDir() + "smtp-sink-" + std::to_string(port_)) {
  pid_ = fork();
  if (pid_ == 0) {
    // The child exits with 126 when the redirect fails and 127 when exec fails. _exit skips the
    // parent's atexit handlers and the stdio buffers copied into the child.
    if (!freopen(log_.c_str(), "w", stdout)) _exit(126);
    std::string listen = "127.0.0.1:" + std::to_string(port_);
    // -u makes Python write unbuffered, so each message reaches the log as it arrives, which
    // received() depends on.
    execl("/usr/bin/python3", "python3", "-u", "-m", "aiosmtpd", "-n", "-l", listen.c_str(), nullptr);
    _exit(127);
  }
  // Waits up to 100 × 50 ms = 5 s for the server. If it never comes up, the constructor still
  // returns and later sends fail instead.
  for (int i = 0; i < 100 && !accepts(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

SmtpSink::~SmtpSink() {
  // SIGTERM stops the child and waitpid reaps it, so no zombie process is left behind.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string SmtpSink::received(std::string_view until) const {
  // Reopens the file on each of up to 100 passes, 50 ms apart, so text the child appended since
  // the last pass is seen.
  for (int i = 0; i < 100; ++i) {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find(until) != std::string::npos) return text.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

std::string quotedPrintableDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
      continue;
    }
    std::string_view rest = text.substr(i + 1);
    // Example: "a=3Db=\r\nc" → "3D" is hex, giving '=' and skipping two chars; "=\r\n" is a soft
    // break and is skipped; the result is "a=bc". An '=' followed by neither a break nor two hex
    // digits, as in "=G", is kept as it is.
    if (rest.starts_with("\r\n")) i += 2;
    else if (rest.starts_with("\n")) i += 1;
    else if (rest.size() >= 2 && std::isxdigit(static_cast<unsigned char>(rest[0])) &&
             std::isxdigit(static_cast<unsigned char>(rest[1])))
      out += static_cast<char>(std::stoi(std::string(rest.substr(0, 2)), nullptr, 16)), i += 2;
    else out += '=';
  }
  return out;
}
