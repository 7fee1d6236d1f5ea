/*
 * Picks the .fr3 template a company prints with. The NIT must be a plain single folder name.
 * Without a company folder the original is used. When the company folder lacks the template but
 * the originals have it, the template is copied in first; a failed copy is logged and the original
 * is used.
 */
#include "printing/company_templates.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace printing {

namespace fs = std::filesystem;

namespace {
// Rejects empty names, "." and "..", any slash or backslash, and NUL, so the NIT names exactly one
// folder directly under Reports.
bool plainFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}
}  // namespace

TemplateFile companyTemplate(const fs::path& startFolder, std::string_view nit, std::string_view name) {
  if (!plainFolderName(nit))
    throw std::runtime_error("El número de identificación de la empresa \"" + std::string(nit) +
                             "\" no puede nombrar una carpeta de plantillas.");
  const std::string file = std::string(name) + ".fr3";
  const fs::path originales = startFolder / "Reports" / "Originales";
  const fs::path propia = startFolder / "Reports" / std::string(nit);
  // Errors from these filesystem checks are stored in error, not thrown. A failing is_directory
  // counts as having no company folder.
  std::error_code error;
  if (!fs::is_directory(propia, error)) return {originales / file, originales};
  // When neither the company nor the originals have the file, the company path is still returned.
  if (!fs::exists(propia / file, error) && fs::exists(originales / file, error)) {
    // Another session may copy it at the same moment: whoever comes second keeps the first copy.
    fs::copy_file(originales / file, propia / file, fs::copy_options::skip_existing, error);
    if (error) {
      std::cerr << "velquor: cannot copy the template " << file << " to " << propia.string() << ": "
                << error.message() << '\n';
      return {originales / file, originales};
    }
  }
  return {propia / file, propia};
}

}  // namespace printing
