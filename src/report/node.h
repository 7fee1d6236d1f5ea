// report/node.h — the generic tree of a template file: element class, attributes in file
// order, children, opaque text content. Unknown classes and attributes live here untouched,
// so a load/save round trip keeps them; the typed model is built on top of it.
//
//   report::Node& memo = ...;
//   memo.set("Text", "[Maestro.\"Numero\"]");   // replaces in place, keeps the order
//   std::string font = memo.get("Font.Name", "Arial");
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace report {

struct Attribute {
  std::string name;
  std::string value;  // decoded, UTF-8
  bool operator==(const Attribute&) const = default;
};

struct Node {
  std::string className;
  std::vector<Attribute> attributes;
  std::vector<Node> children;
  std::string text;  // element text content, kept as read

  // Attribute names compare case-insensitively, as the property names they stand for.
  const std::string* find(std::string_view name) const;
  std::string get(std::string_view name, std::string_view fallback = {}) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  void set(std::string_view name, std::string value);
  void remove(std::string_view name);

  bool operator==(const Node&) const = default;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string toLower(std::string_view text);  // ASCII letters only, as property names

}  // namespace report
