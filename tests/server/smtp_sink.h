// server/smtp_sink.h — a local SMTP server for tests: a child process that prints every
// message it receives, on a free loopback port.
//
//   SmtpSink sink;
//   send to "127.0.0.1:" + std::to_string(sink.port());
//   std::string text = sink.received("END MESSAGE");   // "" when nothing came in 5 s
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

class SmtpSink {
 public:
  SmtpSink();
  ~SmtpSink();
  SmtpSink(const SmtpSink&) = delete;
  SmtpSink& operator=(const SmtpSink&) = delete;

  unsigned port() const { return port_; }
  // Everything received so far, once it holds `until`.
  std::string received(std::string_view until) const;

 private:
  unsigned port_;
  std::string log_;
  pid_t pid_;
};

// The text of a quoted-printable part: soft line breaks joined, =XX turned into bytes.
std::string quotedPrintableDecode(std::string_view text);

// A loopback port nobody listens on at the moment of the call.
unsigned freePort();
