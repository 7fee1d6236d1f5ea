// report/qr_image.h — a QR code as a picture file, drawn here rather than fetched.
//
//   std::string bmp = report::qrImage("7700000001238");   // black on white, 4 px a module
#pragma once
#include <string>
#include <string_view>

namespace report {

// The bytes of a 24-bit BMP file of the QR code of data, with a four-module quiet zone.
// Throws report::Error for empty data or data a QR code cannot carry.
std::string qrImage(std::string_view data, int pixelsPerModule = 4);

}  // namespace report
