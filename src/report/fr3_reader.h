// report/fr3_reader.h — tolerant reader of .fr3 template files into the generic node tree.
//
//   report::Node root = report::loadTemplate("reports/Originales/Factura de Venta.fr3");
//
// Accepts gzip-compressed files, FR's own escaping, comma decimals (left as text here) and
// files that mix UTF-8 memo text with Windows-1252 strings: each attribute value is decoded
// on its own. Throws report::Error when the file is missing or not readable as XML.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "report/node.h"

namespace report {

Node loadTemplate(const std::filesystem::path& path);
Node parseTemplate(std::string_view bytes);

// The attribute list FR stores inside PropData list items (` Name="a" Value="b"`).
std::vector<Attribute> parseAttributeList(std::string_view text);

}  // namespace report
