/*
 * Sends one e-mail through libcurl's SMTP support. serverFromAddress splits an address into host
 * and port. send first checks the sender, the recipient and the subject, and throws before any
 * network work if one is bad. It then builds one easy handle with the envelope sender and
 * recipient, the From/To/Subject headers, and a MIME body made of a text part plus an optional
 * base64 file part. The unique_ptr wrappers free the handle, the lists and the MIME tree on every
 * return or throw.
 */
#include "mail/smtp.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>
#include <mutex>

namespace mail {

namespace {

// A header value is one line: a CR or LF would let the value add headers of its own.
void checkOneLine(std::string_view what, std::string_view value) {
  if (value.find_first_of("\r\n") != std::string_view::npos)
    throw Error("The " + std::string(what) + " of the e-mail has a line break");
}

void checkAddress(std::string_view what, std::string_view address) {
  checkOneLine(what, address);
  auto at = address.find('@');
  if (address.empty() || at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
      address.find_first_of(" <>,;\"") != std::string_view::npos)
    throw Error("The " + std::string(what) + " \"" + std::string(address) +
                "\" is not a valid e-mail address");
}

// RFC 2047 encoded word, so accents in the subject survive every mail reader.
std::string encodedHeader(std::string_view text) {
  // Plain ASCII text goes into the header unchanged; only text with a byte of 0x80 or more is
  // encoded.
  bool ascii = true;
  for (unsigned char c : text) ascii = ascii && c < 0x80;
  if (ascii) return std::string(text);
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = "=?UTF-8?B?";
  // Base64 over groups of three bytes, each giving four characters, with '=' filling a short last
  // group. For example, a two-byte "é" yields three characters followed by one '='.
  for (std::size_t i = 0; i < text.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size()) n |= static_cast<unsigned char>(text[i + 1]) << 8;
    if (i + 2 < text.size()) n |= static_cast<unsigned char>(text[i + 2]);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < text.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < text.size() ? alphabet[n & 63] : '=';
  }
  return out + "?=";
}

using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Mime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;
using List = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// The list is released to curl_slist_append and its returned head is owned again, so the whole
// list is freed exactly once when the wrapper goes out of scope.
void append(List& list, const std::string& line) {
  list.reset(curl_slist_append(list.release(), line.c_str()));
}

}  // namespace

// Splits at the last colon. "smtp.x.co:587" gives host "smtp.x.co" and port 587, and a bare
// "smtp.x.co" keeps the whole text as host with port 25. A port that is empty, non-numeric, has
// trailing characters ("587a"), does not fit in unsigned, or is 0 throws.
Server serverFromAddress(std::string_view address, std::string user, std::string password) {
  Server server{std::string(address), 25, std::move(user), std::move(password)};
  auto colon = address.rfind(':');
  if (colon != std::string_view::npos) {
    auto portText = address.substr(colon + 1);
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), server.port);
    if (ec != std::errc() || end != portText.data() + portText.size() || server.port == 0)
      throw Error("The SMTP server \"" + std::string(address) + "\" has no valid port");
    server.host = std::string(address.substr(0, colon));
  }
  return server;
}

void send(const Server& server, const Message& message) {
  checkAddress("sender", message.from);
  checkAddress("recipient", message.to);
  checkOneLine("subject", message.subject);
  // curl_global_init must run before the first easy handle. call_once runs it only once per
  // process, even when several threads send at the same time.
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Curl curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw Error("Cannot start the e-mail client");
  std::string url = "smtp://" + server.host + ":" + std::to_string(server.port);
  // The envelope sender goes in angle brackets. checkAddress has already refused '<' and '>', so
  // the brackets are never doubled.
  std::string from = "<" + message.from + ">";
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 120L);
  // This stops libcurl from using signals for its timeouts, which matters when send runs on a
  // thread other than the main one.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  if (!server.user.empty()) {
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, server.password.c_str());
  }
  // The recipient list, the header list and the MIME tree must live until curl_easy_perform
  // returns. Declaring them in this scope keeps them alive that long.
  List recipients(nullptr, curl_slist_free_all);
  append(recipients, "<" + message.to + ">");
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());

  List headers(nullptr, curl_slist_free_all);
  append(headers, "From: " + message.from);
  append(headers, "To: " + message.to);
  append(headers, "Subject: " + encodedHeader(message.subject));
  // With a MIME body, libcurl uses this header list as the message's top-level headers.
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());

  Mime mime(curl_mime_init(curl.get()), curl_mime_free);
  curl_mimepart* text = curl_mime_addpart(mime.get());
  curl_mime_data(text, message.body.data(), message.body.size());
  curl_mime_type(text, "text/plain; charset=UTF-8");
  // The body is sent as UTF-8 text in quoted-printable, so accented lines reach the server as
  // 7-bit text.
  curl_mime_encoder(text, "quoted-printable");
  if (!message.attachment.empty()) {
    curl_mimepart* file = curl_mime_addpart(mime.get());
    // If the attachment cannot be set up, send throws here, before anything has been sent.
    if (curl_mime_filedata(file, message.attachment.c_str()) != CURLE_OK)
      throw Error("Cannot attach " + message.attachment.string());
    if (!message.attachmentName.empty()) curl_mime_filename(file, message.attachmentName.c_str());
    curl_mime_encoder(file, "base64");
  }
  curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());

  // The connection, authentication and transfer all happen in this one call. The error names the
  // recipient, host, port and libcurl's own text, but never the user or password.
  CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK)
    throw Error("The e-mail to " + message.to + " was not sent through " + server.host + ":" +
                std::to_string(server.port) + ": " + curl_easy_strerror(code));
}

}  // namespace mail
