/*
 * Decodes JPEG, PNG and BMP bytes into cairo RGB24 surfaces, choosing the decoder from the leading
 * bytes. Each decoder reads the width and height from the header and passes them to checkSize
 * before any surface is created. Only then does it fill the surface with 0xFFRRGGBB pixels or let
 * cairo fill it. Every failure leaves as a PictureError whose kind tells a damaged picture, a
 * too-large one, a GIF or unknown bytes apart. Image takes ownership of the finished surface and
 * destroys it with itself.
 */
#include "report/image.h"

#include <cairo.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "report/error.h"

namespace report {
namespace {

using Kind = PictureError::Kind;

[[noreturn]] void damaged(const std::string& format, const std::string& why) {
  throw PictureError(Kind::Damaged, format, format + " picture unreadable: " + why);
}

// The product of the sides is only computed after both sides passed the maxSide test, because ||
// stops at the first true test.
void checkSize(const std::string& format, std::int64_t width, std::int64_t height, const PictureLimits& limits) {
  if (width <= 0 || height <= 0) damaged(format, "bad size");
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
    throw PictureError(Kind::TooLarge, format,
                       format + " picture of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is over the limit of " + std::to_string(limits.maxSide) + " a side and " +
                           std::to_string(limits.maxPixels) + " in all",
                       width, height);
}

// A surface the size checks allowed; cairo may still refuse one (memory), and a refused
// surface has no pixels to write to.
cairo_surface_t* newSurface(const std::string& format, int width, int height) {
  // In RGB24 each pixel is 32 bits with the top byte unused. The surface is flushed before the
  // decoders write into its data directly, and they mark it dirty afterwards.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (const cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    damaged(format, std::string("no surface of that size: ") + cairo_status_to_string(status));
  }
  cairo_surface_flush(surface);
  return surface;
}

// manager is the first member, so the jpeg_error_mgr pointer libjpeg passes back can be cast to
// the whole struct.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's exit on error: the message is formatted into the struct and control jumps
// back to the setjmp in decodeJpeg, so this function never returns.
void jpegFail(j_common_ptr info) {
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  (*info->err->format_message)(info, failure->message);
  std::longjmp(failure->jump, 1);
}

// Owns the decoder state, so a size refusal thrown between libjpeg calls frees it too.
struct JpegDecoder {
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  ~JpegDecoder() { jpeg_destroy_decompress(&info); }
};

cairo_surface_t* decodeJpeg(std::string_view bytes, const PictureLimits& limits) {
  JpegDecoder decoder;
  jpeg_decompress_struct& info = decoder.info;
  info.err = jpeg_std_error(&decoder.failure.manager);
  decoder.failure.manager.error_exit = jpegFail;
  // Damaged scan data still draws (grey where it ends); libjpeg's own note of it would reach
  // stderr with no object name, once per row of a report.
  decoder.failure.manager.output_message = [](j_common_ptr) {};
  cairo_surface_t* volatile surface = nullptr;  // read after a failure jumps back
  std::vector<unsigned char> row;  // declared before setjmp: a failure jumps back over nothing
  // setjmp returns zero when first called and nonzero when jpegFail jumps back. The partly filled
  // surface is destroyed before the throw, and the decoder's destructor then frees the libjpeg
  // state.
  if (setjmp(decoder.failure.jump)) {
    if (surface) cairo_surface_destroy(surface);
    damaged("JPEG", decoder.failure.message);
  }
  // Created after the setjmp, so an error raised while creating the decoder also lands there.
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  checkSize("JPEG", info.image_width, info.image_height, limits);
  // libjpeg is asked for RGB output, so every decoded row is 3 bytes per pixel, which is the size
  // of row.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  surface = newSurface("JPEG", static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  row.resize(static_cast<std::size_t>(info.output_width) * 3);
  // y is taken before the read because jpeg_read_scanlines advances output_scanline. Bytes 0x12
  // 0x34 0x56 become 0xFF123456.
  while (info.output_scanline < info.output_height) {
    unsigned char* rows[] = {row.data()};
    const unsigned y = info.output_scanline;
    jpeg_read_scanlines(&info, rows, 1);
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (unsigned x = 0; x < info.output_width; ++x)
      out[x] = 0xFF000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
  }
  jpeg_finish_decompress(&info);
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Reads four bytes starting at at as a big-endian number; the caller must make sure at + 4 is
// within the bytes.
std::uint32_t bigEndian(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

struct PngSource {
  std::string_view bytes;
  std::size_t position = 0;
};

// Asking for more than is left is reported as a read error rather than a short read, so a
// truncated file makes cairo fail.
cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
  auto* source = static_cast<PngSource*>(closure);
  if (source->position + length > source->bytes.size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, source->bytes.data() + source->position, length);
  source->position += length;
  return CAIRO_STATUS_SUCCESS;
}

// The size comes from the header chunk, which the format puts first.
cairo_surface_t* decodePng(std::string_view bytes, const PictureLimits& limits) {
  // In a PNG the 8-byte signature comes first, then the first chunk's length and its type "IHDR"
  // at offset 12. The width and height follow at offsets 16 and 20.
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") damaged("PNG", "no header");
  checkSize("PNG", bigEndian(bytes, 16), bigEndian(bytes, 20), limits);
  PngSource source{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &source);
  if (const cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    damaged("PNG", cairo_status_to_string(status));
  }
  return surface;
}

// Reads size bytes at at as a little-endian number.
std::uint32_t little(std::string_view b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Uncompressed Windows bitmaps of 1, 4, 8, 24 or 32 bits per pixel (QR codes come as 1-bit).
cairo_surface_t* decodeBmp(std::string_view b, const PictureLimits& limits) {
  if (b.size() < 54) damaged("BMP", "too short");
  const std::uint32_t offset = little(b, 10, 4);
  const std::uint32_t headerSize = little(b, 14, 4);
  const auto width = static_cast<std::int32_t>(little(b, 18, 4));
  const auto rawHeight = static_cast<std::int32_t>(little(b, 22, 4));
  const int bits = static_cast<int>(little(b, 28, 2));
  const std::uint32_t compression = little(b, 30, 4);
  const bool bottomUp = rawHeight > 0;
  checkSize("BMP", width, std::abs(std::int64_t{rawHeight}), limits);
  const int height = static_cast<int>(std::abs(std::int64_t{rawHeight}));
  if (compression != 0 && compression != 3) damaged("BMP", "compressed bitmaps are not supported");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    damaged("BMP", std::to_string(bits) + " bits per pixel");
  // Rows are padded to a multiple of 4 bytes. A 1-bit row 10 pixels wide takes (10 + 31) / 32 × 4
  // = 4 bytes, and a 24-bit row 3 pixels wide takes 12 bytes.
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  // The whole pixel area must fit inside the bytes before any pixel is read.
  if (offset + rowBytes * height > b.size()) damaged("BMP", "data ends early");
  // The palette follows the 14-byte file header and the info header.
  const std::size_t palette = std::size_t{14} + headerSize;
  cairo_surface_t* surface = newSurface("BMP", width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = offset + rowBytes * (bottomUp ? height - 1 - y : y);
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t rgb;
      if (bits >= 24) {
        const std::size_t p = row + static_cast<std::size_t>(x) * (bits / 8);
        // The file stores blue, green, red, so reading three bytes little-endian gives 0xRRGGBB.
        // For 32 bits the step of 4 skips the fourth byte.
        rgb = little(b, p, 3);
      } else {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        const unsigned byte = static_cast<unsigned char>(b[row + bit / 8]);
        // Indexes are packed from the most significant bit down. With 4 bits, x = 1 gives a shift
        // of 8 − 4 − 4 = 0, which is the low nibble. With 1 bit, x = 0 gives a shift of 7.
        const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        const std::size_t entry = palette + index * 4;
        // When an entry lies past the end of the bytes, index 0 is drawn black and any other index
        // white.
        rgb = entry + 3 <= b.size() ? little(b, entry, 3) : (index ? 0xFFFFFF : 0);
      }
      out[x] = 0xFF000000u | rgb;
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

Image::Image(cairo_surface_t* surface) : surface_(surface) {}
Image::~Image() { cairo_surface_destroy(surface_); }
int Image::width() const { return cairo_image_surface_get_width(surface_); }
int Image::height() const { return cairo_image_surface_get_height(surface_); }

// GIF is recognised only so it gets its own error kind; anything unrecognised is reported as not a
// picture.
std::shared_ptr<Image> decodeImage(std::string_view bytes, const PictureLimits& limits) {
  if (bytes.starts_with("\xFF\xD8")) return std::make_shared<Image>(decodeJpeg(bytes, limits));
  if (bytes.starts_with("\x89PNG")) return std::make_shared<Image>(decodePng(bytes, limits));
  if (bytes.starts_with("BM")) return std::make_shared<Image>(decodeBmp(bytes, limits));
  if (bytes.starts_with("GIF8")) throw PictureError(Kind::Gif, "GIF", "GIF pictures are not supported");
  throw PictureError(Kind::NotAPicture, "", "picture format not recognised");
}

}  // namespace report
