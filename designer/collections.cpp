/*
 * Reads and writes the item lists of report nodes, namely Datasets, Variables and Parameters. A
 * node may hold a list encoded in its PropData attribute or as child nodes whose class is the
 * list's name. readItems merges both forms, while writeItems re-encodes the whole list into
 * PropData and drops the child-node form, so after any write the list lives only in PropData. The
 * dataset, variable and parameter functions are built on this pair, and referencedFields
 * separately walks the tree for alias."field" references.
 */
#include "designer/collections.h"

#include <algorithm>
#include <cctype>

#include "db/query.h"
#include "report/prop_data.h"

namespace formwright {
namespace {

// Bytes of 0x80 and up count as identifier characters so UTF-8 names are not cut; the unsigned
// cast keeps isalnum defined for them.
bool identifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::vector<std::string> parameterUses(std::string_view sql) { return db::toPositional(sql).names; }

// A linear, case-insensitive search where the first match wins; the returned pointer points into
// list.
template <class T, class Name>
const T* findByName(const std::vector<T>& list, std::string_view name, Name nameOf) {
  for (const T& entry : list)
    if (report::equalsIgnoreCase(nameOf(entry), name)) return &entry;
  return nullptr;
}

// An empty alias or field is ignored. Each alias keeps each of its fields once, in first-seen
// order.
void addField(std::map<std::string, std::vector<std::string>>& fields, std::string alias, std::string field) {
  if (alias.empty() || field.empty()) return;
  std::vector<std::string>& list = fields[std::move(alias)];
  if (std::find(list.begin(), list.end(), field) == list.end()) list.push_back(std::move(field));
}

// For each ." it walks back over identifier characters to find the alias and forward to the next
// quote to find the field, so <Ventas."Total"> gives Ventas and Total. A ." with no alias before
// it, or with no closing quote, is skipped.
void scanText(std::string_view text, std::map<std::string, std::vector<std::string>>& fields) {
  for (std::size_t at = text.find(".\""); at != std::string_view::npos; at = text.find(".\"", at + 2)) {
    std::size_t begin = at;
    while (begin > 0 && identifierChar(text[begin - 1])) --begin;
    const std::size_t close = text.find('"', at + 2);
    if (begin == at || close == std::string_view::npos) continue;
    addField(fields, std::string(text.substr(begin, at - begin)), std::string(text.substr(at + 2, close - at - 2)));
  }
}

void scanNode(const report::Node& node, std::map<std::string, std::vector<std::string>>& fields) {
  for (const report::Attribute& a : node.attributes)
    if (!a.name.ends_with("PropData")) scanText(a.value, fields);
  // The alias comes from DataSetName and falls back to DataSet.
  if (node.has("DataField")) addField(fields, node.get("DataSetName", node.get("DataSet")), node.get("DataField"));
  for (const report::Node& child : node.children) scanNode(child, fields);
}

}  // namespace

// PropData items come first, then the attributes of each item under a child named after the list;
// duplicates are not removed.
std::vector<Item> readItems(const report::Node& owner, std::string_view list) {
  std::vector<Item> items = report::propDataItems(owner.get("PropData"), list);
  for (const report::Node& child : owner.children)
    if (child.className == list)
      for (const report::Node& item : child.children) items.push_back(item.attributes);
  return items;
}

// An empty PropData starts from no props. The list's prop is replaced in place, matched
// case-insensitively, or appended if absent. The child-node copy is then erased, since readItems
// would otherwise return those items a second time.
void writeItems(report::Node& owner, std::string_view list, const std::vector<Item>& items) {
  const std::string hex = owner.get("PropData");
  std::vector<report::Prop> props = hex.empty() ? std::vector<report::Prop>{} : report::decodePropData(hex);
  report::Prop replacement = report::itemsProp(std::string(list), items);
  auto existing = std::find_if(props.begin(), props.end(),
                               [&](const report::Prop& p) { return report::equalsIgnoreCase(p.name, list); });
  if (existing != props.end()) existing->value = std::move(replacement.value);
  else props.push_back(std::move(replacement));
  owner.set("PropData", report::encodePropData(props));
  std::erase_if(owner.children, [&](const report::Node& child) { return child.className == list; });
}

// A missing attribute and an empty one both give an empty string.
std::string itemValue(const Item& item, std::string_view attribute) {
  const report::Attribute* a = findByName(item, attribute, [](const report::Attribute& x) { return x.name; });
  return a ? a->value : std::string();
}

// Queries come from TfrxDataPage pages, aliased by UserName or else Name, and their node pointers
// stay valid while root is unchanged. Datasets items that match no found component or alias, and
// that have an alias, are added with a null node.
std::vector<Dataset> datasets(const report::Node& root) {
  std::vector<Dataset> result;
  for (const report::Node& page : root.children) {
    if (page.className != "TfrxDataPage") continue;
    for (const report::Node& child : page.children)
      if (child.className.ends_with("Query"))
        result.push_back({child.get("Name"), child.get("UserName", child.get("Name")), &child});
  }
  for (const Item& item : readItems(root, "Datasets")) {
    const std::string component = itemValue(item, "DataSet"), alias = itemValue(item, "DataSetName");
    const bool known = std::any_of(result.begin(), result.end(), [&](const Dataset& d) {
      return report::equalsIgnoreCase(d.component, component) || report::equalsIgnoreCase(d.alias, alias);
    });
    if (!known && !alias.empty()) result.push_back({component, alias, nullptr});
  }
  return result;
}

// Matches by exact DataSet and writes only when the item differs. A match that carries extra
// attributes is replaced by the two-attribute item.
void syncDatasetItem(report::Node& root, const std::string& component, const std::string& alias) {
  std::vector<Item> items = readItems(root, "Datasets");
  auto own = std::find_if(items.begin(), items.end(),
                          [&](const Item& item) { return itemValue(item, "DataSet") == component; });
  const Item wanted{{"DataSet", component}, {"DataSetName", alias}};
  if (own == items.end()) items.push_back(wanted);
  else if (*own == wanted) return;
  else *own = wanted;
  writeItems(root, "Datasets", items);
}

void removeDatasetItem(report::Node& root, std::string_view component) {
  std::vector<Item> items = readItems(root, "Datasets");
  const std::size_t before = items.size();
  std::erase_if(items, [&](const Item& item) { return itemValue(item, "DataSet") == component; });
  // Writes back only if some item was removed.
  if (items.size() != before) writeItems(root, "Datasets", items);
}

std::vector<Variable> variables(const report::Node& root) {
  std::vector<Variable> result;
  for (const Item& item : readItems(root, "Variables"))
    result.push_back({itemValue(item, "Name"), itemValue(item, "Value")});
  return result;
}

void setVariables(report::Node& root, const std::vector<Variable>& list) {
  std::vector<Item> items;
  for (const Variable& v : list) items.push_back({{"Name", v.name}, {"Value", v.value}});
  writeItems(root, "Variables", items);
}

// Keeps the first spelling of each name, compared case-insensitively, so uses Desde then desde
// give only Desde.
std::vector<std::string> sqlParameterNames(std::string_view sql) {
  std::vector<std::string> names;
  for (std::string& use : parameterUses(sql))
    if (!findByName(names, use, [](const std::string& n) { return n; })) names.push_back(std::move(use));
  return names;
}

std::vector<Parameter> queryParameters(const report::Node& query) {
  std::vector<Parameter> result;
  // A repeated name keeps only its first item, and a missing DataType becomes ftUnknown.
  for (const Item& item : readItems(query, "Parameters")) {
    const std::string name = itemValue(item, "Name");
    if (findByName(result, name, [](const Parameter& p) { return p.name; })) continue;
    std::string type = itemValue(item, "DataType");
    result.push_back({name, type.empty() ? "ftUnknown" : type, itemValue(item, "Expression")});
  }
  return result;
}

// Rebuilds Parameters from the new SQL. A known parameter keeps its type and expression under the
// SQL's spelling, a parameter named like a report variable gets the expression <Name>, and
// parameters the SQL no longer uses are dropped.
void setQuerySql(report::Node& query, const std::string& sql, const std::vector<Parameter>& known,
                 const std::vector<Variable>& reportVariables) {
  query.set("SQL.Text", sql);
  std::vector<Item> items;
  for (const std::string& use : parameterUses(sql)) {
    Parameter p{use};
    if (const Parameter* old = findByName(known, use, [](const Parameter& x) { return x.name; })) p = *old;
    else if (findByName(reportVariables, use, [](const Variable& v) { return v.name; }))
      p.expression = "<" + use + ">";
    items.push_back({{"Name", use}, {"DataType", p.dataType}, {"Expression", p.expression}});
  }
  writeItems(query, "Parameters", items);
}

std::map<std::string, std::vector<std::string>> referencedFields(const report::Node& root) {
  std::map<std::string, std::vector<std::string>> fields;
  scanNode(root, fields);
  return fields;
}

}  // namespace formwright
