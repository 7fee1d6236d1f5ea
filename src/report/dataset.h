// report/dataset.h — rows the engine prints: column names and types plus rows of values.
// The template's own queries come back in this form from the query runner, and screens hand
// in their own row sets under an alias.
//
//   report::Dataset rows;
//   rows.fields = {{"Plu", report::FieldType::Text}, {"Cantidad", report::FieldType::Float}};
//   rows.rows.push_back({"A1", 2.0});
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "report/value.h"

namespace report {

enum class FieldType { Integer, Float, Text, Blob, Date, Time, DateTime, Boolean };

struct Field {
  std::string name;
  FieldType type = FieldType::Text;
};

struct Dataset {
  std::vector<Field> fields;
  std::vector<std::vector<Value>> rows;
};

struct BoundParameter {
  std::string name;  // without the colon
  Value value;       // dates as DateTime, strings as text, unanswered non-strings as Null
};

// Runs one SELECT with its named parameters bound (never spliced) and returns all rows.
// Throws on failure; the message reaches the screen.
using QueryRunner = std::function<Dataset(const std::string& sql, const std::vector<BoundParameter>& parameters)>;

// Repeated column names (`m.*, d.*`): the first keeps its name, later ones get _1, _2...
void makeFieldNamesUnique(Dataset& dataset);

// The names of the :Parameters of an SQL text in order of first use, outside quotes and
// comments; `::` and @variables are not parameters.
std::vector<std::string> sqlParameterNames(const std::string& sql);

}  // namespace report
