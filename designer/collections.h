// designer/collections.h — the report's lists the designer edits: data sets, variables and
// query parameters. FR4 keeps them as items in PropData; a file that used the nested FR5+
// form is written back in the FR4 form once such a list is edited.
//
//   for (const auto& v : formwright::variables(doc.root())) ...      // Name, Value expression
//   formwright::setQuerySql(query, "SELECT * FROM terceros WHERE Id = :Id", parameters);
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "report/node.h"

namespace formwright {

using Item = std::vector<report::Attribute>;

// Items of `list` ("Datasets", "Variables", "Parameters") from PropData and nested elements.
// Throws report::Error when PropData is malformed.
std::vector<Item> readItems(const report::Node& owner, std::string_view list);
void writeItems(report::Node& owner, std::string_view list, const std::vector<Item>& items);
std::string itemValue(const Item& item, std::string_view attribute);

struct Dataset {
  std::string component, alias;
  const report::Node* query = nullptr;  // null for rows a screen hands in under the alias
};
// The template's queries (data page order), then the aliases only the dataset list names.
std::vector<Dataset> datasets(const report::Node& root);
// Adds or updates the dataset list item of `component`.
void syncDatasetItem(report::Node& root, const std::string& component, const std::string& alias);
void removeDatasetItem(report::Node& root, std::string_view component);

struct Variable {
  std::string name, value;  // a name starting with a space is a category heading
};
std::vector<Variable> variables(const report::Node& root);
void setVariables(report::Node& root, const std::vector<Variable>& list);

struct Parameter {
  std::string name, dataType = "ftString", expression = {};
};
// `:Name` parameters of a SQL text in order of use, each name once; quotes, comments, `::`
// and `:=` are not parameters.
std::vector<std::string> sqlParameterNames(std::string_view sql);
std::vector<Parameter> queryParameters(const report::Node& query);
// Sets the SQL and the parameter list derived from it: names kept from `known` keep their
// type and expression; new names are bound to the report variable of the same name when
// there is one. FR lists a name once per use, so the items repeat as the SQL does.
void setQuerySql(report::Node& query, const std::string& sql, const std::vector<Parameter>& known,
                 const std::vector<Variable>& reportVariables);

// Fields the template already uses, alias -> field names in first-use order
// (`[Alias."Field"]` in any text, DataSet/DataField pairs).
std::map<std::string, std::vector<std::string>> referencedFields(const report::Node& root);

}  // namespace formwright
