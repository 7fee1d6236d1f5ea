/*
 * Renders a QR code as an uncompressed 24-bit BMP. qrImage encodes the data with automatic error
 * correction, and bmp scales each module to a square of pixels, then writes the headers followed
 * by the pixel rows.
 */
#include "report/qr_image.h"

#include <cstdint>

#include "report/barcode.h"

namespace report {

namespace {
// Appends the lowest bytes of value, least significant first.
void little(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Bottom-up rows of BGR pixels, each padded to four bytes, after the two headers.
std::string bmp(const MatrixSymbol& symbol, int scale) {
  constexpr int quiet = MatrixSymbol::kQuietModules;
  const int modules = symbol.size + 2 * quiet;
  const auto dark = [&](int row, int column) {
    row -= quiet;
    column -= quiet;
    // Shifts the position into symbol coordinates, so anything in the quiet border reads as light.
    return row >= 0 && column >= 0 && row < symbol.size && column < symbol.size && symbol.at(row, column);
  };
  const int side = modules * scale;
  // Row bytes are rounded up to a multiple of four: side 10 gives 30 bytes, padded to 32.
  const int stride = (side * 3 + 3) / 4 * 4;
  std::string out;
  out += "BM";
  little(out, 54 + stride * side, 4);
  little(out, 0, 4);
  little(out, 54, 4);
  little(out, 40, 4);
  little(out, side, 4);
  little(out, side, 4);
  little(out, 1, 2);
  little(out, 24, 2);
  little(out, 0, 4);
  little(out, stride * side, 4);
  little(out, 2835, 4);
  little(out, 2835, 4);
  little(out, 0, 4);
  little(out, 0, 4);
  // Rows are written from the bottom up, which matches the positive height written in the header.
  for (int y = side - 1; y >= 0; --y) {
    std::string line;
    for (int x = 0; x < side; ++x) line.append(3, dark(y / scale, x / scale) ? '\0' : '\xff');
    line.resize(stride, '\0');
    out += line;
  }
  return out;
}
}  // namespace

std::string qrImage(std::string_view data, int pixelsPerModule) {
  return bmp(encodeQr(std::string(data), QrErrorCorrection::Automatic), pixelsPerModule);
}

}  // namespace report
