// mail/smtp.h — sends one plain-text message with one attached file over SMTP.
//
//   mail::Server server = mail::serverFromAddress("smtp.ejemplo.co:587", user, password);
//   mail::send(server, {.from = user, .to = "cliente@ejemplo.co", .subject = "Factura",
//                       .body = "...", .attachment = path});
//
// TLS is used when the server offers it; credentials are sent only when the server asks for
// them. Throws mail::Error with a text a person can act on; never logs the password.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace mail {

class Error : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Server {
  std::string host;
  unsigned port = 25;
  std::string user;
  std::string password;
};

// "host" or "host:port" (a bare host means port 25).
Server serverFromAddress(std::string_view address, std::string user, std::string password);

struct Message {
  std::string from;
  std::string to;
  std::string subject;
  std::string body;
  std::filesystem::path attachment;
  std::string attachmentName;  // "": the attachment's own file name
};

void send(const Server& server, const Message& message);

}  // namespace mail
