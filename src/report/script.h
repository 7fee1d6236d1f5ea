// report/script.h — the PascalScript subset of templates: global `var`s, procedures with
// local vars, and the main block; statements :=, if/then/else, begin/end, procedure calls,
// while and for. Enough for the page choice, the half-letter page and column hiding.
//
//   report::Script script = report::Script::parse(model.scriptText);   // throws report::Error
//   report::ScriptRunner runner(script);
//   runner.runMain(host);
//   runner.call("ReporteOnStartReport", host);
//
// A statement that fails is logged through the host and skipped; the next one runs. With a
// meter, every statement and loop round counts against the print's budget, and running over
// it (BudgetExceeded) stops the script instead.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/expression.h"

namespace report {

class BudgetMeter;

struct Statement {
  enum class Kind { Assign, If, Block, Call, While, For };
  Kind kind = Kind::Block;
  int line = 0;
  std::vector<std::string> target;  // Assign: designator; For: loop variable
  Expr::Ptr expr;                   // value, condition, call, or the For start
  Expr::Ptr limit;                  // For end
  bool downto = false;
  std::vector<Statement> body;      // Block statements; If: then [, else]; While/For: the body
};

struct Procedure {
  std::string name;
  std::vector<std::string> parameters, locals;
  std::vector<Statement> body;
};

class Script {
public:
  static Script parse(std::string_view text);
  const Procedure* procedure(std::string_view name) const;
  const std::vector<std::string>& globals() const { return globals_; }
  const std::vector<Statement>& main() const { return main_; }

private:
  friend class ScriptParser;
  std::vector<std::string> globals_;
  std::unordered_map<std::string, Procedure> procedures_;  // by lower-case name
  std::vector<Statement> main_;
};

// What a script reaches outside its variables: report objects, variables, functions.
class ScriptHost : public virtual Scope {
public:
  virtual void assign(const std::vector<std::string>& path, const Value& value) = 0;
  virtual void warn(const std::string& message) = 0;
};

class ScriptRunner {
public:
  explicit ScriptRunner(const Script& script, BudgetMeter* meter = nullptr);
  void runMain(ScriptHost& host);
  // Runs an event procedure; an empty name does nothing, an unknown one is a warning.
  void call(const std::string& procedure, ScriptHost& host);
  // A global variable's value, for name resolution outside the script.
  const Value* global(const std::string& name) const;
  bool hasProcedure(const std::string& name) const { return script_.procedure(name) != nullptr; }

private:
  class Frame;
  const Script& script_;
  BudgetMeter* meter_;
  std::unordered_map<std::string, Value> globals_;  // by lower-case name
  int depth_ = 0;
  void step();
  void runBlock(const std::vector<Statement>& statements, Frame& frame);
  void run(const Statement& statement, Frame& frame);
  void invoke(const Procedure& procedure, const std::vector<Value>& args, ScriptHost& host);
};

}  // namespace report
