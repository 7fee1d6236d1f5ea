/*
 * Checks whether uploaded bytes decode as a picture within the given limits by running the same
 * decoder the printing path uses. It turns each kind of decoding error into a Spanish message for
 * the user. A successful decode yields an empty string.
 */
#include "report/picture_check.h"

#include "report/image.h"

namespace report {
namespace {

std::string pixels(std::int64_t count) {
  // Counts of a million or more are rounded to whole megapixels: 1,500,000 gives 2.
  if (count >= 1'000'000) return std::to_string((count + 500'000) / 1'000'000) + " megapíxeles";
  return std::to_string(count) + " píxeles";
}

std::string tooLarge(const PictureError& e, const PictureLimits& limits) {
  const std::string size = "La imagen mide " + std::to_string(e.width) + " x " + std::to_string(e.height) + " píxeles";
  // A side over the limit is reported before the total pixel count, since it fails regardless of
  // area.
  if (e.width > limits.maxSide || e.height > limits.maxSide)
    return size + "; el máximo es " + std::to_string(limits.maxSide) +
           " píxeles de ancho y de alto. Redúzcala y vuelva a cargarla";
  return size + " (" + pixels(e.width * e.height) + "); el máximo es " + pixels(limits.maxPixels) +
         ". Redúzcala y vuelva a cargarla";
}

}  // namespace

// The decoded image is discarded; only success or the error kind matters.
std::string pictureProblem(std::string_view bytes, const PictureLimits& limits) {
  try {
    decodeImage(bytes, limits);
    return "";
  } catch (const PictureError& e) {
    switch (e.kind) {
      case PictureError::Kind::NotAPicture: return "El archivo no es una imagen JPEG, PNG ni BMP";
      case PictureError::Kind::Gif: return "Las imágenes GIF no se pueden usar; guárdela como JPEG o PNG";
      case PictureError::Kind::Damaged: return "La imagen " + e.format + " está dañada o incompleta";
      case PictureError::Kind::TooLarge: return tooLarge(e, limits);
    }
  }
  return "";
}

}  // namespace report
