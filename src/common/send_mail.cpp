/*
 * Checks that the attachment is a regular file, then sends one message through a server built from
 * the context's SMTP settings, to the context's recipient and subject, with the caller's body.
 */
#include "common/send_mail.h"

#include "mail/smtp.h"

namespace common {

void sendMail(const SessionContext& ctx, const std::string& body,
              const std::filesystem::path& attachment, const std::string& attachmentName) {
  // A directory or a missing path fails here, so mail::send is never reached.
  if (!std::filesystem::is_regular_file(attachment))
    throw mail::Error("No se encontró el archivo adjunto " + attachment.filename().string() +
                      "; el correo no fue enviado.");
  mail::send(mail::serverFromAddress(ctx.vSmtpServer, ctx.vSmtpMail, ctx.vSmtpPassword),
             {.from = ctx.vSmtpMail,
              .to = ctx.vCorreoDestino,
              .subject = ctx.vAsuntoCorreo,
              .body = body,
              .attachment = attachment,
              .attachmentName = attachmentName});
}

}  // namespace common
