#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "mail/smtp.h"

using testing::HasSubstr;

namespace {

unsigned freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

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

// A local SMTP server that prints every message it receives.
class SmtpSink {
public:
  SmtpSink() : port_(freePort()), log_(testing::TempDir() + "smtp-sink-" + std::to_string(port_)) {
    pid_ = fork();
    if (pid_ == 0) {
      freopen(log_.c_str(), "w", stdout);
      std::string listen = "127.0.0.1:" + std::to_string(port_);
      execl("/usr/bin/python3", "python3", "-u", "-m", "aiosmtpd", "-n", "-l", listen.c_str(), nullptr);
      _exit(127);
    }
    for (int i = 0; i < 100 && !accepts(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~SmtpSink() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  unsigned port() const { return port_; }
  std::string received(std::string_view until) const {
    for (int i = 0; i < 100; ++i) {
      std::ifstream in(log_);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find(until) != std::string::npos) return text.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

private:
  unsigned port_;
  std::string log_;
  pid_t pid_;
};

}  // namespace

TEST(Smtp, SendsBodyAndAttachmentToTheRecipient) {
  SmtpSink sink;
  auto attachment = std::filesystem::path(testing::TempDir()) / "Factura FV-12.pdf";
  std::ofstream(attachment) << "%PDF-1.4 contenido";
  mail::send(mail::serverFromAddress("127.0.0.1:" + std::to_string(sink.port()), "ventas@empresa.co", "x"),
             {"ventas@empresa.co", "cliente@correo.co", "Facturación electrónica",
              "Estimado cliente, su documento está adjunto.", attachment});
  std::string got = sink.received("END MESSAGE");
  EXPECT_THAT(got, HasSubstr("Subject: =?UTF-8?B?RmFjdHVyYWNpw7NuIGVsZWN0csOzbmljYQ==?="));
  EXPECT_THAT(got, HasSubstr("To: cliente@correo.co"));
  EXPECT_THAT(got, HasSubstr("filename=\"Factura FV-12.pdf\""));
  EXPECT_THAT(got, HasSubstr("JVBERi0xLjQgY29udGVuaWRv"));  // the file, base64
}

TEST(Smtp, RefusesHeaderInjectionAndBadAddresses) {
  mail::Server server = mail::serverFromAddress("127.0.0.1:1", "", "");
  const mail::Message bad[] = {
      {"a@b.co", "c@d.co", "Asunto\r\nBcc: otro@x.co", "", {}},
      {"a@b.co", "c@d.co\r\nBcc: otro@x.co", "Asunto", "", {}},
      {"a@b.co", "sin-arroba", "Asunto", "", {}},
      {"a@b.co", "c@d.co, e@f.co", "Asunto", "", {}},
  };
  for (const auto& message : bad) EXPECT_THROW(mail::send(server, message), mail::Error) << message.to;
}

TEST(Smtp, AnUnreachableServerIsAnErrorThatNamesIt) {
  unsigned port = freePort();
  EXPECT_THAT([&] { mail::send(mail::serverFromAddress("127.0.0.1:" + std::to_string(port), "u", "secreto"),
                              {"a@b.co", "c@d.co", "Asunto", "cuerpo", {}}); },
              testing::ThrowsMessage<mail::Error>(
                  testing::AllOf(HasSubstr("127.0.0.1:" + std::to_string(port)),
                                 testing::Not(HasSubstr("secreto")))));
}

TEST(Smtp, AddressWithoutPortMeansPort25) {
  EXPECT_EQ(mail::serverFromAddress("smtp.x.co", "", "").port, 25u);
  EXPECT_EQ(mail::serverFromAddress("smtp.x.co:587", "", "").port, 587u);
  EXPECT_THROW(mail::serverFromAddress("smtp.x.co:x", "", ""), mail::Error);
}
