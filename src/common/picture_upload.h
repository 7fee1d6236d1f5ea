// common/picture_upload.h — the one check of a picture a user uploads (logos, product and user
// photos, webcam shots) before it is stored: it must decode whole within the engine's limits,
// since every stored picture may later reach a printout.
//
//   if (auto refusal = common::pictureRefusal(file.bytes); !refusal.empty())
//     return ui::error(*this, refusal);
#pragma once
#include <string>
#include <string_view>

namespace common {

// "" when the bytes are a JPEG, PNG or BMP picture the report engine can draw; otherwise the
// message for the user (without the "ERROR: " prefix).
std::string pictureRefusal(std::string_view bytes);

}  // namespace common
