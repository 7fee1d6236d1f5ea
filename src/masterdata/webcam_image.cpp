/*
 * Decodes a picture the browser sends either as a data address or as bare base64. The bytes are
 * kept only when common::pictureRefusal finds nothing to object to.
 */
#include "masterdata/webcam_image.h"

#include "common/picture_upload.h"

namespace masterdata {

namespace {
// Maps one character of the standard base64 alphabet to its six-bit value. Anything else,
// including whitespace, "-" and "_", gives -1.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::string> base64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int value = sextet(c);
    if (value < 0) return std::nullopt;
    // Each character adds six bits at the bottom of the buffer. Once eight or more are pending,
    // the top eight of them form a byte. For "TQ": T=19, then Q=16 gives 1232 with 12 bits
    // pending; 1232>>4 = 77 = 'M', and the 4 bits left over are dropped.
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  return out;
}
}  // namespace

std::optional<std::string> webcamPicture(std::string_view sent) {
  // Only a "data:" prefix starts header parsing. The text before the first comma must contain
  // ";base64", and everything after that comma is decoded.
  if (sent.substr(0, 5) == "data:") {
    auto comma = sent.find(',');
    if (comma == std::string_view::npos || sent.substr(0, comma).find(";base64") == std::string_view::npos)
      return std::nullopt;
    sent.remove_prefix(comma + 1);
  }
  auto bytes = base64(sent);
  if (!bytes || !common::pictureRefusal(*bytes).empty()) return std::nullopt;
  return bytes;
}

}  // namespace masterdata
