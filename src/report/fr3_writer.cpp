/*
 * Turns a Node tree back into .fr3 XML text. writeTemplate puts the XML declaration first and then
 * walks the tree with writeNode, indenting two spaces per level and passing every attribute value
 * and text through escapeValue. saveTemplate writes that text to the path with ".tmp" appended and
 * renames it into place only after the flush succeeded.
 */
#include "report/fr3_writer.h"

#include <fstream>

#include "report/error.h"

namespace report {
namespace {

// An element with neither children nor text closes itself. Text goes straight after '>', and the
// closing tag is indented only when children put it on its own line: a Memo with text "a" and no
// children becomes <Memo>a</Memo>.
void writeNode(std::string& out, const Node& node, int depth) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += '<';
  out += node.className;
  for (const Attribute& a : node.attributes) {
    out += ' ';
    out += a.name;
    out += "=\"";
    out += escapeValue(a.value);
    out += '"';
  }
  if (node.children.empty() && node.text.empty()) {
    out += "/>\n";
    return;
  }
  out += '>';
  out += escapeValue(node.text);
  if (!node.children.empty()) {
    out += '\n';
    for (const Node& child : node.children) writeNode(out, child, depth + 1);
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
  }
  out += "</";
  out += node.className;
  out += ">\n";
}

}  // namespace

// "a<b" becomes "a&#60;b". The reserve covers only the unescaped size, and the string grows past
// it when references are added.
std::string escapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '<': out += "&#60;"; break;
      case '>': out += "&#62;"; break;
      case '"': out += "&#34;"; break;
      case '&': out += "&#38;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      case '\0': out += ' '; break;
      default: out += c;
    }
  }
  return out;
}

std::string writeTemplate(const Node& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n";
  writeNode(out, root, 0);
  return out;
}

void saveTemplate(const Node& root, const std::filesystem::path& path) {
  const std::string bytes = writeTemplate(root);
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw Error("cannot write template " + path.string());
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace report
