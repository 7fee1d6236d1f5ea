/*
 * Stores a node's attributes as an ordered list that is searched linearly, matching names without
 * regard to ASCII case. set overwrites the first match in place or appends a new attribute, while
 * remove drops every match.
 */
#include "report/node.h"

#include <algorithm>
#include <cctype>

namespace report {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  // Sizes are compared first so std::equal never reads past b. Each char goes through unsigned
  // char because std::tolower is undefined for negative values other than EOF.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const std::string* Node::find(std::string_view name) const {
  for (const Attribute& a : attributes)
    if (equalsIgnoreCase(a.name, name)) return &a.value;
  return nullptr;
}

std::string Node::get(std::string_view name, std::string_view fallback) const {
  const std::string* value = find(name);
  return value ? *value : std::string(fallback);
}

void Node::set(std::string_view name, std::string value) {
  for (Attribute& a : attributes)
    if (equalsIgnoreCase(a.name, name)) {
      a.value = std::move(value);
      return;
    }
  attributes.push_back({std::string(name), std::move(value)});
}

void Node::remove(std::string_view name) {
  std::erase_if(attributes, [&](const Attribute& a) { return equalsIgnoreCase(a.name, name); });
}

}  // namespace report
