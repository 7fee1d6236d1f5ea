// report/file_bytes.h — a file read whole, up to a size: templates and linked pictures come
// from folders an administrator fills, and a path may even name a device that never ends.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace report {

// The file's bytes, or nullopt when it holds more than `maxBytes`; reads at most one buffer
// past the limit. Throws report::Error naming `what` when the file cannot be opened.
std::optional<std::string> readAtMost(const std::filesystem::path& path, std::size_t maxBytes, const std::string& what);

}  // namespace report
