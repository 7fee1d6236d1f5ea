// report/image.h — pictures from BLOBs, embedded data or files, decoded by their magic bytes
// (JPEG, PNG, BMP) into cairo image surfaces. The size in the header is checked against the
// limits before any pixel is allocated: a small file may claim a huge picture.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "report/error.h"
#include "report/picture_check.h"

typedef struct _cairo_surface cairo_surface_t;

namespace report {

class Image {
public:
  explicit Image(cairo_surface_t* surface);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  cairo_surface_t* surface() const { return surface_; }
  int width() const;
  int height() const;

private:
  cairo_surface_t* surface_;
};

// Why some bytes give no picture; the message (what()) names the format for the run log.
class PictureError : public Error {
public:
  enum class Kind { NotAPicture, Gif, Damaged, TooLarge };
  PictureError(Kind kind, std::string format, const std::string& message, std::int64_t width = 0,
               std::int64_t height = 0)
      : Error(message), kind(kind), format(std::move(format)), width(width), height(height) {}
  Kind kind;
  std::string format;  // "JPEG", "PNG", "BMP"
  std::int64_t width, height;
};

// Throws PictureError when the bytes are no picture, a damaged one or one over the limits.
std::shared_ptr<Image> decodeImage(std::string_view bytes, const PictureLimits& limits = {});

}  // namespace report
