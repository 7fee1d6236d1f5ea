/*
 * Holds one print run's state and resolves the names that memos, conditions and scripts use. The
 * constructor loads the screen's row sets and maps component names to dataset aliases.
 * openDatasets then runs each enabled query whose alias is not yet loaded, binding its SQL
 * parameters from evaluated expressions. lookup tries a dataset field, a system variable, an
 * answer, a template variable and a script global, in that order, and name, call and assign build
 * on it for dotted paths, built-in functions and assignments. Parsed memos, parsed conditions and
 * decoded images are cached for the run, while answers and the script runner live in the shared
 * ScriptState so they outlast one pass.
 */
#include "report/run_context.h"

#include <cmath>
#include <ctime>

#include "report/document.h"
#include "report/error.h"
#include "report/node.h"
#include "report/scalars.h"

namespace report {
namespace {


DateTime clockNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  // Reads local wall-clock time; this is used only when the request does not fix the current time.
  localtime_r(&t, &local);
  return DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec);
}

bool isDateType(const std::string& dataType) {
  return equalsIgnoreCase(dataType, "ftDate") || equalsIgnoreCase(dataType, "ftTime") ||
         equalsIgnoreCase(dataType, "ftDateTime") || equalsIgnoreCase(dataType, "ftTimeStamp");
}

bool isStringType(const std::string& dataType) {
  return equalsIgnoreCase(dataType, "ftString") || equalsIgnoreCase(dataType, "ftWideString") ||
         equalsIgnoreCase(dataType, "ftMemo") || equalsIgnoreCase(dataType, "ftFixedChar") ||
         equalsIgnoreCase(dataType, "ftUnknown");
}

// A parameter value as the server should receive it: dates as dates, text as text.
Value parameterValue(const Value& value, const std::string& dataType) {
  if (isDateType(dataType)) {
    if (value.isDateTime() || value.isNull()) return value;
    int d = 0, m = 0, y = 0;
    const std::string text = value.toText(Locale{});
    // The dashed year-first form is accepted only when its first number is over 31, so a day-first
    // text with dashes is not read as a year. Otherwise the slashed day/month/year form is tried.
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) == 3 && y > 31) return DateTime::fromDate(y, m, d);
    if (std::sscanf(text.c_str(), "%d/%d/%d", &d, &m, &y) == 3) return DateTime::fromDate(y, m, d);
    // Text matching neither form passes through unchanged.
    return value;
  }
  if (isStringType(dataType)) {
    if (value.isString()) return value;
    Locale plain;  // a number as the server reads it: "12.5"
    plain.decimalSeparator = ".";
    // Non-text values sent to a text parameter are formatted with a dot as the decimal separator,
    // whatever the run's locale.
    return value.toText(plain);
  }
  // For every other type, an empty string binds as NULL rather than as text.
  if (value.isString() && value.get<std::string>()->empty()) return Value();
  return value;
}

// Expects an already lower-cased name; the two groups reuse the same bit values.
std::optional<std::int64_t> styleConstant(const std::string& name) {
  static const std::pair<const char*, std::int64_t> kConstants[] = {
      {"fsbold", 1}, {"fsitalic", 2}, {"fsunderline", 4}, {"fsstrikeout", 8},
      {"ftleft", 1}, {"ftright", 2}, {"fttop", 4},        {"ftbottom", 8}};
  for (const auto& [constant, value] : kConstants)
    if (name == constant) return value;
  return std::nullopt;
}

}  // namespace

ScriptState::ScriptState(const Report& model, const PrintRequest& request, Log& log, BudgetMeter& meter) {
  // Screen answers are keyed lower-case, so a script's Set of the same name in any case replaces
  // them.
  for (const auto& [name, value] : request.variables) answers[toLower(name)] = value;
  if (model.scriptText.empty()) return;
  try {
    // If parsing throws, runner stays null and the run behaves as if there were no script.
    script = std::make_unique<Script>(Script::parse(model.scriptText));
    runner = std::make_unique<ScriptRunner>(*script, &meter);
  } catch (const Error& e) {
    log.warn(std::string(e.what()) + "; the script is ignored");
  }
}

RunContext::RunContext(Report& model, const PrintRequest& request, TextEngine& text, Log& log, BudgetMeter& meter,
                       ScriptState& script)
    : model_(model), request_(request), log_(log), meter_(meter), locale_(request.locale),
      now_(request.now ? *request.now : clockNow()), text_(text), state_(script),
      answers_(script.answers), components_(componentsOf(model)), runner_(script.runner.get()) {
  // Screen row sets load first, so openDatasets later skips any query with the same alias.
  for (const auto& [alias, rows] : request.rowSets) addDataset(alias, rows);
  for (const auto& [component, alias] : model.datasetList)
    if (!component.empty() && !alias.empty()) componentAlias_[toLower(component)] = alias;
  // Query names are mapped after the dataset list, so a query overrides a list entry of the same
  // name.
  for (const Query& query : model.queries) componentAlias_[toLower(query.name)] = query.alias;
}

void RunContext::addDataset(const std::string& alias, Dataset data) {
  // Can throw before anything is stored when the rows exceed the budget.
  meter_.checkRows(data.rows.size(), alias);
  makeFieldNamesUnique(data);
  Cursor cursor;
  cursor.alias = alias;
  for (std::size_t i = 0; i < data.fields.size(); ++i) cursor.index[toLower(data.fields[i].name)] = i;
  cursor.data = std::make_shared<const Dataset>(std::move(data));
  // Replaces any earlier dataset under the same lower-case alias.
  datasets_[toLower(alias)] = std::move(cursor);
}

void RunContext::openDatasets() {
  for (const Query& query : model_.queries) {
    if (!query.enabled || datasets_.count(toLower(query.alias))) continue;  // the screen's rows win
    openQuery(query);
  }
}

void RunContext::openQuery(const Query& query) {
  if (!request_.runQuery) throw Error("query " + query.alias + " needs a database connection");
  std::vector<BoundParameter> bound;
  for (const std::string& name : sqlParameterNames(query.sql)) {
    const QueryParameter* declared = nullptr;
    for (const QueryParameter& p : query.parameters)
      if (equalsIgnoreCase(p.name, name)) declared = &p;
    Value value;
    if (declared && !declared->expression.empty())
      value = evaluateCondition(declared->expression, query.alias + " parameter " + name);
    else
      log_.warn(query.alias + ": parameter :" + name + " has no expression; bound as NULL");
    // An undeclared parameter is converted as ftUnknown, which counts as a text type.
    bound.push_back({name, parameterValue(value, declared ? declared->dataType : "ftUnknown")});
  }
  Dataset rows;
  try {
    rows = request_.runQuery(query.sql, bound);
  } catch (const std::exception& e) {
    // Any exception from the database callback becomes a report Error naming the query.
    throw Error("query " + query.alias + " failed: " + e.what());
  }
  addDataset(query.alias, std::move(rows));
}

Cursor* RunContext::dataset(const std::string& aliasOrComponent) {
  const std::string key = toLower(aliasOrComponent);
  if (auto found = datasets_.find(key); found != datasets_.end()) return &found->second;
  // Falls back to a component name that the constructor mapped to an alias.
  if (auto alias = componentAlias_.find(key); alias != componentAlias_.end())
    if (auto found = datasets_.find(toLower(alias->second)); found != datasets_.end()) return &found->second;
  return nullptr;
}

void RunContext::runScriptMain() {
  if (!runner_ || state_.mainRan) return;
  // The flag is set in the shared state before running, so a second pass never reruns the main
  // block.
  state_.mainRan = true;
  runner_->runMain(*this);
}

void RunContext::fire(const std::string& procedure) {
  if (procedure.empty()) return;
  if (!runner_) {
    log_.warn("event procedure " + procedure + " without a script");
    return;
  }
  runner_->call(procedure, *this);
}

const MemoText& RunContext::memoText(const View& memo) {
  auto& [source, parsed] = memoTexts_[&memo];
  // Reparses when no parse is cached yet or when the memo's text has changed since the cached
  // parse.
  if (parsed.parts.empty() || source != memo.text) {
    source = memo.text;
    if (memo.allowExpressions) {
      parsed = parseMemoText(memo.text, memo.openDelimiter, memo.closeDelimiter);
    } else {
      parsed = MemoText{};
      // Without expressions, the whole text is one literal part.
      parsed.parts.emplace_back().literal = memo.text;
    }
  }
  return parsed;
}

Value RunContext::evaluateCondition(const std::string& text, const std::string& owner) {
  auto [entry, added] = conditions_.try_emplace(text);
  // Each distinct text is parsed once; evaluation still happens on every call.
  if (added) entry->second = parseBracket(text);
  return evaluatePart(entry->second, *this, owner);
}

std::shared_ptr<Image> RunContext::image(const Bytes& bytes, const std::string& owner) {
  if (!bytes.data || bytes.data->empty()) return nullptr;
  // Keyed by the address of the shared byte string, so Bytes values sharing one buffer are decoded
  // once.
  auto [entry, added] = images_.try_emplace(bytes.data.get());
  if (added) {
    try {
      entry->second = decodeImage(*bytes.data, meter_.budget().pictures);
    } catch (const Error& e) {
      log_.warn(owner + ": " + e.what());
    }
  }
  return entry->second;
}

Value RunContext::fieldValue(const Cursor& cursor, std::size_t column) const {
  const FieldType type = cursor.data->fields[column].type;
  // A cursor past its last row reads every field as NULL.
  const Value* value = cursor.row < cursor.size() ? &cursor.data->rows[cursor.row][column] : nullptr;
  if (value && !value->isNull()) return *value;
  // With convertNulls set, a NULL becomes the zero of its type; types not listed stay NULL.
  if (!model_.convertNulls) return Value();
  switch (type) {
    case FieldType::Integer: return std::int64_t{0};
    case FieldType::Float: return 0.0;
    case FieldType::Boolean: return false;
    case FieldType::Text: return std::string();
    default: return Value();  // a NULL date prints as nothing, not as 30/12/1899
  }
}

std::optional<Value> RunContext::field(const std::string& name) {
  const std::size_t split = name.find(".\"");
  // Only names of the form Alias."Field", ending in a quote, are fields. Anything else returns
  // nullopt, so lookup tries the next source.
  if (split == std::string::npos || name.back() != '"') return std::nullopt;
  std::string alias = name.substr(0, split);
  while (!alias.empty() && alias.back() == ' ') alias.pop_back();
  // Takes the text between the dot-quote and the final quote, after trailing spaces are trimmed
  // from the alias: Orders ."Total" gives alias Orders and field Total.
  const std::string fieldName = name.substr(split + 2, name.size() - split - 3);
  Cursor* cursor = dataset(alias);
  if (!cursor) return std::nullopt;
  const auto column = cursor->index.find(toLower(fieldName));
  if (column == cursor->index.end()) {
    log_.warn("dataset " + cursor->alias + " has no field " + fieldName);
    // An unknown field in a known dataset yields an empty string rather than nullopt, so the
    // lookup stops here.
    return std::string();
  }
  return fieldValue(*cursor, column->second);
}

std::optional<Value> RunContext::systemVariable(const std::string& name) {
  const std::string n = toLower(name);
  // The whole part of the day count is the date, and the fraction is the time.
  if (n == "date") return DateTime{std::floor(now_.days), DateTime::Kind::Date};
  if (n == "time") return DateTime{now_.days - std::floor(now_.days), DateTime::Kind::Time};
  if (n == "now") return now_;
  if (n == "page#") return physicalPage;
  if (n == "page") return logicalPage;
  if (n == "totalpages#" || n == "totalpages") {
    if (knownTotalPages) return *knownTotalPages;
    // Until knownTotalPages is set, the result is the kTotalPagesMark text rather than a number.
    return std::string(kTotalPagesMark);
  }
  // Reads the last pair in lines; when there is none, both names give 0.
  if (n == "line") return lines.empty() ? 0 : lines.back().first;
  if (n == "line#") return lines.empty() ? 0 : lines.back().second;
  if (n == "copyname#") return std::string();
  if (n == "value" && highlightValue) return *highlightValue;
  return std::nullopt;
}

std::optional<Value> RunContext::templateVariable(const std::string& name) {
  for (const Variable& v : model_.variables) {
    if (!equalsIgnoreCase(v.name, name)) continue;
    if (v.value.empty()) {  // a blank the screen was meant to answer
      log_.unanswered(v.name);
      return std::string();
    }
    // Multi-line values are returned as plain text. The depth limit of 16 stops variables that
    // refer to each other from recursing without end.
    if (v.value.find('\n') != std::string::npos || variableDepth_ > 16) return v.value;
    ++variableDepth_;
    Value value = evaluateCondition(v.value, "variable " + v.name);
    --variableDepth_;
    return value;
  }
  return std::nullopt;
}

std::optional<Value> RunContext::lookup(const std::string& name) {
  // The first source that answers wins, in the order given in the header.
  if (auto v = field(name)) return v;
  if (auto v = systemVariable(name)) return v;
  if (auto found = answers_.find(toLower(name)); found != answers_.end()) return found->second;
  if (auto v = templateVariable(name)) return v;
  if (runner_)
    if (const Value* v = runner_->global(name)) return *v;
  return std::nullopt;
}

Value RunContext::reference(const std::string& name) {
  if (auto v = lookup(name)) return *v;
  // An unanswered variable reads as '' (FR would log an error and give Null).
  log_.warn("unknown variable " + name + " reads as ''");
  return std::string();
}

Value RunContext::name(const std::vector<std::string>& path) {
  const std::string first = toLower(path[0]);
  if (path.size() == 1) {
    if (auto v = lookup(path[0])) return *v;
    if (auto c = colorConstant(path[0])) return *c;
    if (auto s = styleConstant(first)) return *s;
    // A bare component name evaluates to the name as written, so it can be passed on as text.
    if (components_.count(first)) return path[0];
    return reference(path[0]);
  }
  // Only these four Engine properties are handled here; any other falls through to the components
  // and then to the error.
  if (first == "engine") {
    const std::string property = toLower(path[1]);
    if (property == "finalpass") return finalPass;
    if (property == "freespace") return freeSpace;
    if (property == "pageno") return physicalPage;
    if (property == "totalpages") return knownTotalPages.value_or(0);
  }
  if (auto found = components_.find(first); found != components_.end())
    if (auto v = getProperty(found->second, path)) return *v;
  throw Error("unknown name " + path[0] + "." + path[1]);
}

std::optional<Value> RunContext::call(const Expr& call, Scope& caller) {
  const std::string n = toLower(call.text);
  if (Aggregates::isAggregate(n)) {
    // Aggregates are looked up by the address of the call expression. One that is not registered
    // warns and reads 0.
    if (const Aggregate* a = aggregates.find(&call)) return Aggregates::value(*a);
    log_.warn(call.text + " is only counted in footers, page footers and summaries");
    return std::int64_t{0};
  }
  if (n == "get" && call.args.size() == 1) {
    const std::string name = evaluate(*call.args[0], caller).toText(locale_);
    return lookup(name).value_or(Value());
  }
  if (n == "set" && call.args.size() == 2) {
    // Set writes to the shared answers under a lower-case name, so a later Get or a bare reference
    // to that name sees the value, including in the next pass.
    answers_[toLower(evaluate(*call.args[0], caller).toText(locale_))] = evaluate(*call.args[1], caller);
    return Value();
  }
  if (n == "showmessage") {
    log_.warn("script message: " + (call.args.empty() ? "" : evaluate(*call.args[0], caller).toText(locale_)));
    return Value();
  }
  // nullopt leaves any other function to the caller.
  return std::nullopt;
}

void RunContext::assign(const std::vector<std::string>& path, const Value& value) {
  if (auto found = components_.find(toLower(path[0])); found != components_.end() && path.size() > 1) {
    setProperty(found->second, path, value);
    return;
  }
  // A bare name can be assigned only if it is already an answer or a template variable. The check
  // calls templateVariable, which may log an unanswered blank or evaluate the variable's
  // expression. The value is stored as an answer, which lookup checks before template variables,
  // so the model's variable text is left unchanged.
  if (path.size() == 1 && (answers_.count(toLower(path[0])) || templateVariable(path[0]))) {
    answers_[toLower(path[0])] = value;
    return;
  }
  throw Error("unknown name " + path[0]);
}

}  // namespace report
