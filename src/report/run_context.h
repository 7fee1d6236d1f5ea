// report/run_context.h — the state of one print: the run's copy of the model, open datasets,
// answered variables, script, aggregates, page numbers. It answers every name a memo,
// condition or script asks for, in FR's order: dataset field, system variable, the screen's
// answer, the template's variable, a script global.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/aggregates.h"
#include "report/budget.h"
#include "report/dataset.h"
#include "report/engine.h"
#include "report/image.h"
#include "report/log.h"
#include "report/memo_text.h"
#include "report/model.h"
#include "report/properties.h"
#include "report/script.h"
#include "report/text_engine.h"

namespace report {

struct Cursor {
  std::string alias;
  std::shared_ptr<const Dataset> data;
  std::unordered_map<std::string, std::size_t> index;  // lower-case field name
  std::size_t row = 0;

  std::size_t size() const { return data ? data->rows.size() : 0; }
};

// What a script keeps between the two passes of a DoublePass report: its global variables and
// the report variables it set, so totals it adds up in the first pass print in the second.
struct ScriptState {
  std::unique_ptr<Script> script;
  std::unique_ptr<ScriptRunner> runner;           // null without a script, or when it does not parse
  std::unordered_map<std::string, Value> answers;  // by lower-case name: the screen's, then the script's
  bool mainRan = false;

  // A script that does not parse is a warning and runs as no script.
  ScriptState(const Report& model, const PrintRequest& request, Log& log, BudgetMeter& meter);
};

class RunContext : public TextScope, public ScriptHost {
public:
  // Throws BudgetExceeded when a screen row set is over the budget.
  RunContext(Report& model, const PrintRequest& request, TextEngine& text, Log& log, BudgetMeter& meter,
             ScriptState& script);

  Report& model() { return model_; }
  Log& log() { return log_; }
  TextEngine& text() { return text_; }
  BudgetMeter& meter() { return meter_; }
  const PrintRequest& request() const { return request_; }

  // Data
  void openDatasets();  // throws report::Error when a query fails
  Cursor* dataset(const std::string& aliasOrComponent);

  // Script
  void runScriptMain();  // once per print, whatever the number of passes
  void fire(const std::string& procedure);

  // Memo and condition evaluation
  const MemoText& memoText(const View& memo);
  Value evaluateCondition(const std::string& text, const std::string& owner);
  std::shared_ptr<Image> image(const Bytes& bytes, const std::string& owner);

  // State the layout keeps up to date
  Aggregates aggregates;
  int physicalPage = 0, logicalPage = 0;
  std::optional<int> knownTotalPages;  // from the first of two passes
  bool finalPass = true;
  std::vector<std::pair<int, int>> lines;  // (Line, Line#) of the data bands being printed
  const Value* highlightValue = nullptr;
  double freeSpace = 0;
  std::unordered_map<const View*, std::string> lastTexts;  // for SuppressRepeated
  std::unordered_map<std::string, Bytes> embeddedPictures;  // by object name

  // Scope
  const Locale& locale() const override { return locale_; }
  Value reference(const std::string& name) override;
  Value name(const std::vector<std::string>& path) override;
  std::optional<Value> call(const Expr& call, Scope& caller) override;
  std::optional<Value> lookup(const std::string& name) override;
  void assign(const std::vector<std::string>& path, const Value& value) override;
  void warn(const std::string& message) override { log_.warn(message); }

private:
  Report& model_;
  const PrintRequest& request_;
  Log& log_;
  BudgetMeter& meter_;
  Locale locale_;
  DateTime now_;
  TextEngine& text_;
  std::unordered_map<std::string, Cursor> datasets_;          // by lower-case alias
  std::unordered_map<std::string, std::string> componentAlias_;  // lower-case component -> alias
  ScriptState& state_;
  std::unordered_map<std::string, Value>& answers_;           // the state's
  std::unordered_map<std::string, Component> components_;
  std::unordered_map<const View*, std::pair<std::string, MemoText>> memoTexts_;
  std::unordered_map<std::string, TextPart> conditions_;
  std::unordered_map<const std::string*, std::shared_ptr<Image>> images_;
  ScriptRunner* runner_;
  int variableDepth_ = 0;

  void addDataset(const std::string& alias, Dataset data);
  void openQuery(const Query& query);
  std::optional<Value> field(const std::string& name);
  std::optional<Value> systemVariable(const std::string& name);
  std::optional<Value> templateVariable(const std::string& name);
  Value fieldValue(const Cursor& cursor, std::size_t column) const;
};

}  // namespace report
