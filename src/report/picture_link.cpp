#include "report/picture_link.h"

#include <algorithm>

#include "report/budget.h"
#include "report/error.h"
#include "report/file_bytes.h"

namespace report {
namespace {

bool inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

}  // namespace

std::string linkedPicture(const std::filesystem::path& folder, const std::string& link, const std::string& owner,
                          std::size_t maxBytes) {
  namespace fs = std::filesystem;
  const std::string picture = "La imagen " + link + " de " + owner;
  // weakly_canonical follows every symbolic link that exists and drops `..`; a link to
  // itself or too long a chain is refused like a path outside.
  std::error_code failed;
  fs::path root = fs::weakly_canonical(fs::absolute(folder), failed);
  if (!root.has_filename()) root = root.parent_path();  // "Reports/900123/" ends in an empty name
  const fs::path linked = fs::path(link);
  const fs::path path = failed ? fs::path() : fs::weakly_canonical(linked.is_absolute() ? linked : root / linked, failed);
  if (failed || root.empty() || !inside(root, path))
    throw BudgetExceeded(picture + " está fuera de la carpeta de plantillas de la empresa; cópiela en esa carpeta");
  if (!fs::is_regular_file(path, failed)) throw Error("picture file not found: " + link);
  const std::optional<std::string> bytes = readAtMost(path, maxBytes, "picture file");
  if (!bytes) throw BudgetExceeded(picture + " supera el límite de " + sizeText(maxBytes) + "; redúzcala");
  return *bytes;
}

}  // namespace report
