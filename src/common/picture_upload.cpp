/*
 * Refuses an upload whose picture type is not recognized; otherwise it returns the report engine's
 * own check of the same bytes.
 */
#include "common/picture_upload.h"

#include "report/picture_check.h"
#include "ui/image.h"

namespace common {

std::string pictureRefusal(std::string_view bytes) {
  // An empty type from ui::pictureType means the format is not one the program accepts.
  if (ui::pictureType(bytes).empty()) return "La imágen debe estar en formatos JPG, BMP ó PNG.";
  return report::pictureProblem(bytes);
}

}  // namespace common
