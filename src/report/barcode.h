// report/barcode.h — bar patterns and QR matrices from zint, drawn by the PDF writer as filled
// rectangles.
//
//   report::BarcodeSymbol s = report::encodeBarcode("bcCode128", "(EMP)Sol(DOC)FV", false);
//   report::MatrixSymbol q = report::encodeBarcode2D("bcCodeQR", "(EMP)Sol(DOC)FV");
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace report {

struct BarcodeSymbol {
  int modules = 0;                       // width in narrow modules
  std::vector<std::pair<int, int>> bars;  // start module, width in modules
  std::string text;                      // the human-readable line
};

// Code 128 (auto, A, B, C), EAN-13, EAN-8, UPC-A, Code 39 (and extended), Code 93,
// interleaved 2 of 5, Codabar. Throws report::Error for an unsupported type or data the
// symbology cannot carry. Accented letters are encoded without their accents ("Panaderia");
// the printed line keeps them.
BarcodeSymbol encodeBarcode(const std::string& barType, const std::string& data, bool calcCheckSum);

// A square 2D symbol without its quiet zone, which readers need around it.
struct MatrixSymbol {
  static constexpr int kQuietModules = 4;
  int size = 0;            // modules per side
  std::vector<bool> dark;  // row by row
  bool at(int row, int column) const { return dark[static_cast<std::size_t>(row * size + column)]; }
};

enum class QrErrorCorrection { Automatic, Low, Medium, Quartile, High };

// Text is UTF-8; zint stores it as Latin-1 when it can, so accents survive. Throws
// report::Error for empty data or data no QR code holds at `level`.
MatrixSymbol encodeQr(const std::string& data, QrErrorCorrection level);

// The 2D bar types a template may ask for: only QR (bcCodeQR), at level M, with accented
// letters encoded without their accents as in the 1D codes. Throws report::Error for another
// type or data it cannot carry.
MatrixSymbol encodeBarcode2D(const std::string& barType, const std::string& data);

}  // namespace report
