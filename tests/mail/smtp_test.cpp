/*
 * Tests mail::send and mail::serverFromAddress. A local SmtpSink captures a delivery with a
 * non-ASCII subject and a PDF attachment. Malformed messages throw mail::Error. An unreachable
 * server gives an error that names its address but not the third argument passed to
 * serverFromAddress. The port defaults to 25.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "mail/smtp.h"
#include "server/smtp_sink.h"

using testing::HasSubstr;

TEST(Smtp, SendsBodyAndAttachmentToTheRecipient) {
  SmtpSink sink;
  auto attachment = std::filesystem::path(testing::TempDir()) / "Factura FV-12.pdf";
  std::ofstream(attachment) << "%PDF-1.4 contenido";
  mail::send(mail::serverFromAddress("127.0.0.1:" + std::to_string(sink.port()), "ventas@empresa.co", "x"),
             {"ventas@empresa.co", "cliente@correo.co", "Facturación electrónica",
              "Estimado cliente, su documento está adjunto.", attachment});
  std::string got = sink.received("END MESSAGE");
  // The non-ASCII subject must arrive as a UTF-8, base64 encoded word.
  EXPECT_THAT(got, HasSubstr("Subject: =?UTF-8?B?RmFjdHVyYWNpw7NuIGVsZWN0csOzbmljYQ==?="));
  EXPECT_THAT(got, HasSubstr("To: cliente@correo.co"));
  EXPECT_THAT(got, HasSubstr("filename=\"Factura FV-12.pdf\""));
  EXPECT_THAT(got, HasSubstr("JVBERi0xLjQgY29udGVuaWRv"));  // the file, base64
}

TEST(Smtp, RefusesHeaderInjectionAndBadAddresses) {
  mail::Server server = mail::serverFromAddress("127.0.0.1:1", "", "");
  // Each message breaks one rule: a CR LF in the subject, a CR LF in the recipient, a recipient
  // without @, or two recipients in one field.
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
  // The error text must contain host and port, and must not contain the third argument given to
  // serverFromAddress.
  EXPECT_THAT([&] { mail::send(mail::serverFromAddress("127.0.0.1:" + std::to_string(port), "u", "secreto"),
                              {"a@b.co", "c@d.co", "Asunto", "cuerpo", {}}); },
              testing::ThrowsMessage<mail::Error>(
                  testing::AllOf(HasSubstr("127.0.0.1:" + std::to_string(port)),
                                 testing::Not(HasSubstr("secreto")))));
}

TEST(Smtp, AddressWithoutPortMeansPort25) {
  EXPECT_EQ(mail::serverFromAddress("smtp.x.co", "", "").port, 25u);
  EXPECT_EQ(mail::serverFromAddress("smtp.x.co:587", "", "").port, 587u);
  // A non-numeric port is an error rather than a fallback to 25.
  EXPECT_THROW(mail::serverFromAddress("smtp.x.co:x", "", ""), mail::Error);
}
