/*
 * Reads a file in 64 KiB chunks into one string and returns nullopt as soon as the total passes
 * `maxBytes`, so a source that never ends is cut off; a file that cannot be opened throws.
 */
#include "report/file_bytes.h"

#include <fstream>

#include "report/error.h"

namespace report {

std::optional<std::string> readAtMost(const std::filesystem::path& path, std::size_t maxBytes, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(what + " not found: " + path.string());
  std::string bytes;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) return std::nullopt;
  }
  return bytes;
}

}  // namespace report
