// report/prop_data.h — `PropData` attributes: upper-case hex of a Delphi filer stream holding
// properties FR does not publish (dataset and variable lists, query parameters, pictures).
//
//   for (auto& item : report::propDataItems(root.get("PropData"), "Variables"))
//     ... item is the attribute list ` Name="Papel" Value="'Carta'"` ...
//
// Malformed data throws report::Error naming the byte offset.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/node.h"

namespace report {

struct PropValue {
  enum class Kind { Null, List, Collection, Integer, Float, String, Binary, Boolean, Ident, Nil };
  Kind kind = Kind::Null;
  std::int64_t integer = 0;
  double number = 0;
  std::string text;  // strings as UTF-8, idents, raw bytes of binaries
  std::vector<PropValue> items;  // lists; collection items are lists of (Ident name, value)
};

struct Prop {
  std::string name;
  PropValue value;
};

std::vector<Prop> decodePropData(std::string_view hex);
std::string encodePropData(const std::vector<Prop>& props);

// Items of a list property whose entries are attribute strings (Datasets, Variables, Style,
// Parameters, Formats, Highlights); empty when the property is absent.
std::vector<std::vector<Attribute>> propDataItems(std::string_view hex, std::string_view property);
// A list property of attribute-string items, ready for encodePropData.
Prop itemsProp(std::string name, const std::vector<std::vector<Attribute>>& items);

// The image bytes of a `Picture.PropData` (JPEG, PNG, BMP, GIF...), without Delphi's class
// name and size prefix; empty when there is none.
std::string pictureBytes(std::string_view hex);

}  // namespace report
