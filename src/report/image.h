// report/image.h — pictures from BLOBs, embedded data or files, decoded by their magic bytes
// (JPEG, PNG, BMP) into cairo image surfaces.
#pragma once
#include <memory>
#include <string>
#include <string_view>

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

// Throws report::Error naming the format when the bytes cannot be decoded.
std::shared_ptr<Image> decodeImage(std::string_view bytes);

}  // namespace report
