// masterdata/webcam_image.h — the picture a browser page sends as a data address or as bare
// base64 ("data:image/jpeg;base64,/9j/4AAQ...").
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace masterdata {

// The decoded bytes when they are a JPEG, PNG or BMP picture; nothing otherwise.
std::optional<std::string> webcamPicture(std::string_view sent);

}  // namespace masterdata
