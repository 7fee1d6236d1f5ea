// ui/gzip.h — gzip for HTTP responses.
#pragma once
#include <string>
#include <string_view>

namespace ui {

// Throws std::runtime_error when zlib fails.
std::string gzip(std::string_view data);

}  // namespace ui
