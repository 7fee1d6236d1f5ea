// report/fr3_writer.h — writes the generic node tree back as an .fr3 file.
//
// Always the new format: a declaration with standalone="no", every value UTF-8, FR's escaping
// (< > " & CR LF as decimal references, NUL as a space). Attribute order is kept, so a
// load/save round trip changes no value.
#pragma once
#include <filesystem>
#include <string>

#include "report/node.h"

namespace report {

std::string writeTemplate(const Node& root);
// Writes through a temporary file and a rename: a failed save never leaves half a template.
void saveTemplate(const Node& root, const std::filesystem::path& path);

// FR's attribute-value escaping, also used for PropData list items.
std::string escapeValue(std::string_view value);

}  // namespace report
