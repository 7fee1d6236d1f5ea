/*
 * A modal viewer for a printed PDF. mostrar publishes the file to the session, points the frame at
 * that address and shows the mail button only when there is a recipient. Leaving by the button,
 * Esc or a close request clears the recipient. The mail button asks for confirmation before enviar
 * fills the session's mail fields and sends the file as an attachment.
 */
#include "printing/TReportForm.h"

#include "common/send_mail.h"
#include "common/session_context.h"
#include "mail/smtp.h"

namespace {
// An empty recipient and the placeholder "Sin definir" both mean there is nobody to send to.
bool sinDestinatario(const std::string& destinatario) {
  return destinatario.empty() || destinatario == "Sin definir";
}
}  // namespace

TReportForm::TReportForm(ui::Session& session) : ui::Form(session) {
  setModal(true);
  layout();
  botonSalir.onClick([this] { botonSalirClick(); });
  botonMaximizar.onClick([this] { botonMaximizarClick(); });
  botonMail.onClick([this] { botonMailClick(); });
  botonMail.setBusyText("Enviando...");
  onKey(ui::Key::Esc, [this] { botonSalirClick(); });
  // A close request from the window goes through botonSalirClick, so the recipient is cleared on
  // every way out.
  onCloseQuery([this] {
    botonSalirClick();
    return false;
  });
}

// Withdraws the last published address, so the PDF is no longer served once the form is destroyed.
TReportForm::~TReportForm() {
  if (!url_.empty()) session().unpublish(url_);
}

void TReportForm::layout() {
  setBounds(-1, -1, 1000, 700);
  botonSalir.setBounds(8, 8, 200, 32);
  botonMaximizar.setBounds(216, 8, 160, 32);
  botonMail.setBounds(384, 8, 160, 32);
  urlPdf.setBounds(8, 48, 984, 644);
}

void TReportForm::mostrar(Entrada entrada) {
  entrada_ = std::move(entrada);
  // The previous PDF's address is withdrawn before the new one is published, so this form keeps at
  // most one address live.
  if (!url_.empty()) session().unpublish(url_);
  url_ = session().publish({.contentType = "application/pdf", .path = entrada_.archivo.string()});
  urlPdf.setUrl(url_);
  setCaption(entrada_.titulo);
  botonMail.setVisible(!sinDestinatario(entrada_.destinatario));
  show();
}

void TReportForm::botonSalirClick() {
  // Clearing the recipient makes a later mail click or a pending confirmation do nothing.
  entrada_.destinatario.clear();
  close();
}

void TReportForm::botonMaximizarClick() { setMaximized(!maximized()); }

// The button is hidden without a recipient; a stale click from the browser changes nothing.
void TReportForm::botonMailClick() {
  if (sinDestinatario(entrada_.destinatario)) return;
  ui::confirm(*this, "Desea enviar por correo electrónico este documento adjunto?", [this] { enviar(); });
}

void TReportForm::enviar() {
  // Checked again because the confirmation runs later, and closing the form in the meantime clears
  // the recipient.
  if (sinDestinatario(entrada_.destinatario)) return;
  auto& ctx = common::context(session());
  // The subject and recipient are passed through the session context, which sendMail receives. For
  // example, the subject becomes "Factura de Venta Sol".
  ctx.vAsuntoCorreo = entrada_.documento + " " + entrada_.empresa;
  ctx.vCorreoDestino = entrada_.destinatario;
  std::string cuerpo = "Estimado cliente, adjunto estamos enviando la " + entrada_.documento + " No. " +
                       entrada_.numero + "." + " Mail enviado automaticamente por " + ctx.vAppName +
                       " Software de Gestion Administrativa - " + ctx.vWebSite;
  try {
    common::sendMail(ctx, cuerpo, entrada_.archivo, entrada_.nombreArchivo);
  } catch (const mail::Error& e) {
    return ui::error(*this, std::string("El documento no fue enviado. ") + e.what());
  }
  ui::message(*this, "EXITO: Documento enviado exitosamente");
}
