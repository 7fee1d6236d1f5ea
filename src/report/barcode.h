// report/barcode.h — bar patterns from zint, drawn by the PDF writer as filled rectangles.
//
//   report::BarcodeSymbol s = report::encodeBarcode("bcCode128", "(EMP)Sol(DOC)FV", false);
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

}  // namespace report
