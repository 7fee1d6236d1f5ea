#include "report/barcode.h"

#include <zint.h>

#include <memory>

#include "report/encoding.h"
#include "report/error.h"
#include "report/node.h"

namespace report {
namespace {

struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// Latin letters without their accents: scanners that do not speak Code 128's FNC4 would type
// "Panaderma" for "Panadería", while "Panaderia" still finds the row under MySQL's
// accent-insensitive collations.
std::string withoutAccents(const std::string& text) {
  static const char kLatin1[] =
      "AAAAAAACEEEEIIII"   // C0-CF
      "DNOOOOOxOUUUUYTs"   // D0-DF
      "aaaaaaaceeeeiiii"   // E0-EF
      "dnooooo/ouuuuyty";  // F0-FF
  std::string out;
  for (char32_t cp : utf8ToCodePoints(text)) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp >= 0xC0 && cp <= 0xFF) out += kLatin1[cp - 0xC0];
    else out += '?';
  }
  return out;
}

bool allDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// zint symbology for an FR bar type, with the data as zint wants it.
int symbology(const std::string& barType, std::string& data, bool calcCheckSum) {
  auto is = [&](const char* name) { return equalsIgnoreCase(barType, name); };
  if (is("bcCode128") || is("bcCode128A") || is("bcCode128C") || is("bcCode128B")) {
    data = withoutAccents(data);
    return is("bcCode128B") ? BARCODE_CODE128B : BARCODE_CODE128;
  }
  if (is("bcCodeEAN13") || is("bcCodeEAN8") || is("bcCodeUPC_A")) {
    const std::size_t full = is("bcCodeEAN13") ? 13 : is("bcCodeEAN8") ? 8 : 12;
    if (!allDigits(data)) throw Error("bar code " + barType + " needs digits, got '" + data + "'");
    // With the check digit present zint verifies it; without, zint adds it.
    if (data.size() == full && !calcCheckSum) return is("bcCodeUPC_A") ? BARCODE_UPCA_CHK : BARCODE_EANX_CHK;
    if (data.size() == full - 1) return is("bcCodeUPC_A") ? BARCODE_UPCA : BARCODE_EANX;
    throw Error("bar code " + barType + " needs " + std::to_string(full - 1) + " or " + std::to_string(full) +
                " digits, got '" + data + "'");
  }
  if (is("bcCode39")) {
    for (char& c : data) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return BARCODE_CODE39;
  }
  if (is("bcCode39Extended")) {
    data = withoutAccents(data);
    return BARCODE_EXCODE39;
  }
  if (is("bcCode93") || is("bcCode93Extended")) return BARCODE_CODE93;
  if (is("bcCode_2_5_interleaved")) return BARCODE_C25INTER;
  if (is("bcCodeCodabar")) return BARCODE_CODABAR;
  throw Error("bar code type " + barType + " is not supported");
}

bool moduleSet(const zint_symbol& s, int x, int row = 0) { return (s.encoded_data[row][x >> 3] >> (x & 7)) & 1; }

}  // namespace

BarcodeSymbol encodeBarcode(const std::string& barType, const std::string& text, bool calcCheckSum) {
  if (text.empty()) throw Error("bar code without data");
  std::string data = text;
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  symbol->symbology = symbology(barType, data, calcCheckSum);
  symbol->input_mode = UNICODE_MODE;
  if (symbol->symbology == BARCODE_CODE39 && calcCheckSum) symbol->option_2 = 1;
  const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                     static_cast<int>(data.size()));
  if (status >= ZINT_ERROR) throw Error("bar code '" + text + "': " + symbol->errtxt);
  BarcodeSymbol result;
  result.modules = symbol->width;
  for (int x = 0; x < symbol->width;) {
    if (!moduleSet(*symbol, x)) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < symbol->width && moduleSet(*symbol, x)) ++x;
    result.bars.emplace_back(start, x - start);
  }
  // EAN and UPC show the digits with their check digit; the others show the data as given.
  const bool digits = symbol->symbology == BARCODE_EANX || symbol->symbology == BARCODE_EANX_CHK ||
                      symbol->symbology == BARCODE_UPCA || symbol->symbology == BARCODE_UPCA_CHK;
  result.text = digits ? reinterpret_cast<const char*>(symbol->text) : text;
  return result;
}

MatrixSymbol encodeQr(const std::string& data, QrErrorCorrection level) {
  if (data.empty()) throw Error("QR code without data");
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  symbol->symbology = BARCODE_QRCODE;
  symbol->input_mode = UNICODE_MODE;
  // zint numbers the levels from 1 (L) to 4 (H), as the enum does.
  if (level != QrErrorCorrection::Automatic) symbol->option_1 = static_cast<int>(level);
  const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                     static_cast<int>(data.size()));
  if (status >= ZINT_ERROR) throw Error(std::string("QR code: ") + symbol->errtxt);
  MatrixSymbol result;
  result.size = symbol->width;
  result.dark.reserve(static_cast<std::size_t>(symbol->width) * symbol->width);
  for (int row = 0; row < symbol->rows; ++row)
    for (int column = 0; column < symbol->width; ++column) result.dark.push_back(moduleSet(*symbol, column, row));
  return result;
}

MatrixSymbol encodeBarcode2D(const std::string& barType, const std::string& data) {
  if (!equalsIgnoreCase(barType, "bcCodeQR")) throw Error("2D bar code type " + barType + " is not supported");
  // Readers guess the character set of a QR code's bytes, and guess Latin-1 accents wrong.
  return encodeQr(withoutAccents(data), QrErrorCorrection::Medium);
}

}  // namespace report
