/*
 * Builds the server's own HTML pages with fmt::format, plus the three Content-Security-Policy
 * strings they are served with. Every inserted value goes through escapeHtml. The error, expired,
 * terminated and busy pages share one layout: a logo, a message and a link back to the root.
 */
#include "ui/pages.h"

#include <fmt/format.h>

namespace ui {
namespace {

std::string serverPage(std::string_view title, std::string_view message, std::string_view link) {
  // Doubled braces are fmt's escape for literal CSS braces; the three placeholders receive escaped
  // text.
  return fmt::format(
      "<!doctype html><html lang=\"es\"><head><meta charset=\"utf-8\"><title>{}</title>"
      "<style>body{{background:#fff;margin:0;font-family:Arial,Helvetica,sans-serif;text-align:center}}"
      "img{{display:block;margin:48px auto 24px;width:329px;height:103px}}"
      "p{{color:#1f3864;font-size:16px;margin:0 24px 24px}}a{{color:#1f3864;font-size:15px}}</style>"
      "</head><body><img src=\"/StartImages/Logo%20Color.png\" alt=\"\">"
      "<p class=\"vq-page-message\">{}</p><a href=\"/\">{}</a></body></html>",
      escapeHtml(title), escapeHtml(message), escapeHtml(link));
}

}  // namespace

const std::string_view kShellPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; "
    "frame-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'self'; frame-ancestors 'self'";
const std::string_view kServerPagePolicy =
    "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'self'";
const std::string_view kHtmlFramePolicy =
    "sandbox allow-scripts allow-forms allow-popups allow-modals; frame-ancestors 'self'";

std::string escapeHtml(std::string_view text) {
  std::string out;
  // The reservation covers text with nothing to escape; each escaped character makes the string
  // grow past it.
  out.reserve(text.size());
  // Quotes are escaped as well, so the result fits inside attribute values as well as element
  // text, as shellPage's meta content attributes need.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string shellPage(std::string_view title, std::string_view token, std::string_view version,
                      const ClientTexts& texts) {
  // Numbered placeholders let the version fill both asset addresses through {2}; the token and the
  // client texts travel in meta tags for the page script to read.
  return fmt::format(
      "<!doctype html><html lang=\"es\"><head><meta charset=\"utf-8\"><title>{0}</title>"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<meta name=\"vq-token\" content=\"{1}\">"
      "<meta name=\"vq-ok\" content=\"{3}\">"
      "<meta name=\"vq-too-large\" content=\"{4}\">"
      "<meta name=\"vq-file-too-large\" content=\"{5}\">"
      "<link rel=\"stylesheet\" href=\"/app.css?v={2}\"></head>"
      "<body><div id=\"vq-loading\" class=\"vq-loading\">Cargando...</div>"
      "<script src=\"/app.js?v={2}\"></script></body></html>",
      escapeHtml(title), escapeHtml(token), escapeHtml(version), escapeHtml(texts.ok),
      escapeHtml(texts.requestTooLarge), escapeHtml(texts.fileTooLarge));
}

std::string errorPage(std::string_view title, std::string_view errorText) {
  // The error text is joined to the fixed prefix before serverPage escapes it, so it is escaped as
  // part of the message.
  return serverPage(title, "Un error ha ocurrido: " + std::string(errorText), "Reiniciar aplicación");
}

std::string expiredPage(std::string_view title) {
  return serverPage(title,
                    "Su sesión de usuario ha terminado. Recuerde que al no usar el sistema por más "
                    "de 60 minutos se cerrará.",
                    "Iniciar sesión de usuario");
}

std::string terminatedPage(std::string_view title, std::string_view message) {
  return serverPage(title, message, "Regresar al inicio de sesión");
}

std::string busyPage(std::string_view title) {
  return serverPage(title,
                    "ERROR: El servidor no admite más sesiones en este momento. Cierre las "
                    "ventanas del sistema que no use o intente de nuevo en unos minutos.",
                    "Intentar de nuevo");
}

}  // namespace ui
