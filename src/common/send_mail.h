// common/send_mail.h — the one way the system sends e-mail: from the configured sender
// (vSmtpMail through vSmtpServer) to the session's vCorreoDestino, subject vAsuntoCorreo.
//
//   ctx.vCorreoDestino = cliente;  ctx.vAsuntoCorreo = "Factura FV-12";
//   common::sendMail(ctx, cuerpo, pdf);     // throws mail::Error: show "ERROR: " + e.what()
#pragma once
#include <filesystem>
#include <string>

#include "common/session_context.h"

namespace common {

// Nothing is sent when the attachment is missing: that is an error too. The attachment goes
// out under attachmentName, or under its own file name when that is empty.
void sendMail(const SessionContext& ctx, const std::string& body,
              const std::filesystem::path& attachment, const std::string& attachmentName = {});

}  // namespace common
