#include "report/qr_image.h"

#include <zint.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "report/error.h"

namespace report {

namespace {
struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

constexpr int kQuietModules = 4;

void little(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

bool dark(const zint_symbol& s, int row, int column) {
  return (s.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

// Bottom-up rows of BGR pixels, each padded to four bytes, after the two headers.
std::string bmp(const std::vector<std::vector<bool>>& modules, int scale) {
  const int side = static_cast<int>(modules.size()) * scale;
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
  for (int y = side - 1; y >= 0; --y) {
    std::string line;
    for (int x = 0; x < side; ++x) line.append(3, modules[y / scale][x / scale] ? '\0' : '\xff');
    line.resize(stride, '\0');
    out += line;
  }
  return out;
}
}  // namespace

std::string qrImage(std::string_view data, int pixelsPerModule) {
  if (data.empty()) throw Error("QR code without data");
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  symbol->symbology = BARCODE_QRCODE;
  symbol->input_mode = UNICODE_MODE;
  const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                     static_cast<int>(data.size()));
  if (status >= ZINT_ERROR) throw Error(std::string("QR code: ") + symbol->errtxt);
  const int size = symbol->width + 2 * kQuietModules;
  std::vector<std::vector<bool>> modules(size, std::vector<bool>(size, false));
  for (int row = 0; row < symbol->rows; ++row)
    for (int column = 0; column < symbol->width; ++column)
      modules[row + kQuietModules][column + kQuietModules] = dark(*symbol, row, column);
  return bmp(modules, pixelsPerModule);
}

}  // namespace report
