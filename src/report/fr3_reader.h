// report/fr3_reader.h — tolerant reader of .fr3 template files into the generic node tree.
//
//   report::Node root = report::loadTemplate("reports/Originales/Factura de Venta.fr3");
//
// Accepts gzip-compressed files, FR's own escaping, comma decimals (left as text here) and
// files that mix UTF-8 memo text with Windows-1252 strings: each attribute value is decoded
// on its own. Throws report::Error when the file is missing, not readable as XML or nested
// deeper than kMaxTemplateDepth, and BudgetExceeded when it is larger than `maxBytes`, before
// or after inflating.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "report/budget.h"
#include "report/node.h"

namespace report {

Node loadTemplate(const std::filesystem::path& path, std::size_t maxBytes = PrintBudget{}.templateBytes);
Node parseTemplate(std::string_view bytes, std::size_t maxBytes = PrintBudget{}.templateBytes);

// The attribute list FR stores inside PropData list items (` Name="a" Value="b"`).
std::vector<Attribute> parseAttributeList(std::string_view text);

}  // namespace report
