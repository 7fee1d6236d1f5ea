// report/picture_check.h — whether uploaded bytes are a picture the report engine can draw,
// checked when a logo or a product photo is uploaded, before it is stored.
//
//   if (std::string problem = report::pictureProblem(bytes); !problem.empty())
//     return ui::error(*this, problem);   // "La imagen mide 40000 x 10 píxeles; el máximo es ..."
//
// The engine applies the same limits again when it prints, so a picture stored before the
// check existed is skipped with a warning instead of ending the process.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace report {

struct PictureLimits {
  std::int64_t maxPixels = 40'000'000;  // width × height; 160 MB once decoded
  int maxSide = 32767;                  // the widest or tallest surface cairo makes
};

// "" when the bytes are a JPEG, PNG or BMP picture within the limits that decodes whole;
// otherwise a message in Spanish for the user, without the "ERROR: " prefix.
std::string pictureProblem(std::string_view bytes, const PictureLimits& limits = {});

}  // namespace report
