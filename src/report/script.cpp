/*
 * Parses script text into a Script tree and runs it. ScriptParser accepts var sections,
 * procedures, functions and uses clauses, repeated and in any order, before the main begin...end.
 * ScriptRunner keeps the global variables for its whole life, so values set by runMain are seen by
 * later event calls. Each run or invocation gets a Frame that looks a single name up in locals,
 * then globals, then the host.
 */
#include "report/script.h"

#include "report/budget.h"
#include "report/error.h"
#include "report/limits.h"
#include "report/node.h"
#include "report/scanner.h"

namespace report {
namespace {

// These cap while rounds, the span of a for loop, and nested procedure calls through invoke.
constexpr std::uint64_t kMaxIterations = 1000000;
constexpr int kMaxDepth = 64;

// Works in unsigned arithmetic so extreme bounds cannot overflow: from -3 to 2 computes 2 - (2^64
// - 3), which wraps to 5.
std::uint64_t distance(std::int64_t from, std::int64_t to) {
  const auto a = static_cast<std::uint64_t>(from), b = static_cast<std::uint64_t>(to);
  return from <= to ? b - a : a - b;
}

}  // namespace

class ScriptParser {
public:
  explicit ScriptParser(std::string_view text) : s_(text, true) {}

  Script parse() {
    Script script;
    for (;;) {
      if (s_.matchKeyword("var")) readVars(script.globals_);
      else if (s_.peekKeyword("procedure") || s_.peekKeyword("function")) readProcedure(script);
      else if (s_.matchKeyword("uses")) skipPast(';');
      else if (s_.matchKeyword("const")) s_.fail("const sections are not supported");
      else break;
    }
    if (!s_.matchKeyword("begin")) s_.fail("expected the main 'begin'");
    script.main_ = statements("end");
    if (!s_.match(".")) s_.fail("expected 'end.'");
    return script;
  }

private:
  Scanner s_;
  int nesting_ = 0;

  int line() const {
    int n = 1;
    for (std::size_t i = 0; i < s_.position(); ++i) n += s_.text()[i] == '\n';
    return n;
  }

  // Steps one character at a time, with peek skipping blanks and comments between steps. When the
  // character never appears, it stops at the end of the text.
  void skipPast(char c) {
    while (!s_.atEnd() && s_.peek() != c) s_.setPosition(s_.position() + 1);
    s_.match(std::string(1, c));
  }

  // Stops at an identifier that opens the next section. An "= value" initializer is parsed only to
  // move past it; nothing of it is stored.
  void readVars(std::vector<std::string>& names) {
    while (s_.peekIdentifier() && !s_.peekKeyword("begin") && !s_.peekKeyword("procedure") &&
           !s_.peekKeyword("function") && !s_.peekKeyword("var")) {
      do names.push_back(toLower(s_.identifier()));
      while (s_.match(","));
      if (!s_.match(":")) s_.fail("expected ':' in var declaration");
      s_.identifier();  // types are ignored: every variable is a Variant
      if (s_.match("=")) parseExpression(s_);
      if (!s_.match(";")) s_.fail("expected ';' after var declaration");
    }
  }

  // The name keeps its case for messages but is stored lower-case, so a later procedure with the
  // same name replaces an earlier one. var and const markers, parameter types and a function's
  // result type are read and ignored.
  void readProcedure(Script& script) {
    const bool function = s_.matchKeyword("function");
    if (!function) s_.matchKeyword("procedure");
    Procedure p;
    p.name = s_.identifier();
    if (s_.match("(")) {
      while (!s_.match(")")) {
        s_.matchKeyword("var");
        s_.matchKeyword("const");
        p.parameters.push_back(toLower(s_.identifier()));
        if (s_.match(":")) s_.identifier();
        // Each parameter must be followed by ';', ',' or the closing ')', which the loop test then
        // consumes.
        if (!s_.match(";") && !s_.match(",") && s_.peek() != ')') s_.fail("bad parameter list of " + p.name);
      }
    }
    if (function && s_.match(":")) s_.identifier();
    if (!s_.match(";")) s_.fail("expected ';' after the heading of " + p.name);
    while (s_.matchKeyword("var")) readVars(p.locals);
    if (!s_.matchKeyword("begin")) s_.fail("expected 'begin' in " + p.name);
    p.body = statements("end");
    if (!s_.match(";")) s_.fail("expected ';' after the end of " + p.name);
    script.procedures_[toLower(p.name)] = std::move(p);
  }

  // Consumes the terminator. Stray ';' are empty statements, and the last statement before the
  // terminator needs no ';'.
  std::vector<Statement> statements(std::string_view terminator) {
    std::vector<Statement> list;
    for (;;) {
      if (s_.matchKeyword(terminator)) return list;
      if (s_.atEnd()) s_.fail("missing '" + std::string(terminator) + "'");
      if (s_.match(";")) continue;
      list.push_back(statement());
      if (!s_.match(";") && !s_.peekKeyword(terminator)) s_.fail("expected ';'");
    }
  }

  // nesting_ counts depth across the recursion through branch and statements, so deep begin or if
  // chains fail with a parse error past kMaxStatementDepth.
  Statement statement() {
    if (++nesting_ > kMaxStatementDepth)
      s_.fail("statements nested deeper than " + std::to_string(kMaxStatementDepth) + " levels");
    Statement st = nestedStatement();
    --nesting_;
    return st;
  }

  Statement nestedStatement() {
    Statement st;
    // The preceding match calls already skipped blanks, so this is the line of the statement's
    // first token.
    st.line = line();
    if (s_.matchKeyword("begin")) {
      st.kind = Statement::Kind::Block;
      st.body = statements("end");
    } else if (s_.matchKeyword("if")) {
      st.kind = Statement::Kind::If;
      st.expr = parseExpression(s_);
      if (!s_.matchKeyword("then")) s_.fail("expected 'then'");
      st.body.push_back(branch());
      if (s_.matchKeyword("else")) st.body.push_back(branch());
    } else if (s_.matchKeyword("while")) {
      st.kind = Statement::Kind::While;
      st.expr = parseExpression(s_);
      if (!s_.matchKeyword("do")) s_.fail("expected 'do'");
      st.body.push_back(branch());
    } else if (s_.matchKeyword("for")) {
      st.kind = Statement::Kind::For;
      st.target.push_back(toLower(s_.identifier()));
      if (!s_.match(":=")) s_.fail("expected ':=' in for");
      st.expr = parseExpression(s_);
      if (s_.matchKeyword("downto")) st.downto = true;
      else if (!s_.matchKeyword("to")) s_.fail("expected 'to'");
      st.limit = parseExpression(s_);
      if (!s_.matchKeyword("do")) s_.fail("expected 'do'");
      st.body.push_back(branch());
    } else {
      simple(st);
    }
    return st;
  }

  // An empty branch (`if x then else y`) is an empty block.
  Statement branch() {
    // Only peeks, so ';', else or end stays for the caller. The default Statement returned is an
    // empty Block.
    if (s_.peek() == ';' || s_.peekKeyword("else") || s_.peekKeyword("end")) {
      Statement empty;
      empty.line = line();
      return empty;
    }
    return statement();
  }

  // Reads a dotted name such as Memo1.Visible. If ':=' follows, the name becomes the target
  // {"Memo1","Visible"}. Otherwise the cursor returns to the start and the whole text is parsed
  // again as an expression, which covers calls such as Foo(2) and bare names.
  void simple(Statement& st) {
    if (!s_.peekIdentifier()) s_.fail("expected a statement");
    const std::size_t start = s_.position();
    std::vector<std::string> path{s_.identifier()};
    while (s_.match(".")) path.push_back(s_.identifier());
    if (s_.match(":=")) {
      st.kind = Statement::Kind::Assign;
      st.target = std::move(path);
      st.expr = parseExpression(s_);
      return;
    }
    s_.setPosition(start);
    st.kind = Statement::Kind::Call;
    st.expr = parseExpression(s_);
  }
};

Script Script::parse(std::string_view text) {
  try {
    return ScriptParser(text).parse();
  } catch (const Error& e) {
    throw Error(std::string("script: ") + e.what());
  }
}

const Procedure* Script::procedure(std::string_view name) const {
  const auto found = procedures_.find(toLower(name));
  return found == procedures_.end() ? nullptr : &found->second;
}

// Local variables over the globals over the host.
class ScriptRunner::Frame : public ScriptHost {
public:
  Frame(ScriptRunner& runner, ScriptHost& host) : runner_(runner), host_(host) {}
  std::unordered_map<std::string, Value> locals;

  const Locale& locale() const override { return host_.locale(); }
  Value reference(const std::string& name) override { return host_.reference(name); }
  // Only one-part names can be script variables; dotted paths and unknown names go to the host.
  Value name(const std::vector<std::string>& path) override {
    if (path.size() == 1)
      if (Value* v = variable(path[0])) return *v;
    return host_.name(path);
  }
  // A script procedure wins over a host function of the same name. Arguments are evaluated in the
  // caller's scope, but invoke gets host_, so the callee sees globals and not the caller's locals.
  // The call's value is an empty Value.
  std::optional<Value> call(const Expr& call, Scope& caller) override {
    if (const Procedure* p = runner_.script_.procedure(call.text)) {
      std::vector<Value> args;
      for (const auto& arg : call.args) args.push_back(evaluate(*arg, caller));
      runner_.invoke(*p, args, host_);
      return Value();
    }
    return host_.call(call, caller);
  }
  void assign(const std::vector<std::string>& path, const Value& value) override {
    if (path.size() == 1)
      if (Value* v = variable(path[0])) {
        *v = value;
        return;
      }
    host_.assign(path, value);
  }
  void warn(const std::string& message) override { host_.warn(message); }

private:
  ScriptRunner& runner_;
  ScriptHost& host_;

  Value* variable(const std::string& name) {
    const std::string key = toLower(name);
    if (auto found = locals.find(key); found != locals.end()) return &found->second;
    if (auto found = runner_.globals_.find(key); found != runner_.globals_.end()) return &found->second;
    return nullptr;
  }
};

// Every declared global starts as an empty Value, so the Frame finds it before main assigns it.
ScriptRunner::ScriptRunner(const Script& script, BudgetMeter* meter) : script_(script), meter_(meter) {
  for (const std::string& name : script.globals()) globals_[name] = Value();
}

void ScriptRunner::runMain(ScriptHost& host) {
  Frame frame(*this, host);
  runBlock(script_.main(), frame);
}

void ScriptRunner::call(const std::string& procedure, ScriptHost& host) {
  if (procedure.empty()) return;
  const Procedure* p = script_.procedure(procedure);
  if (!p) {
    host.warn("script: event procedure " + procedure + " does not exist");
    return;
  }
  invoke(*p, {}, host);
}

const Value* ScriptRunner::global(const std::string& name) const {
  const auto found = globals_.find(toLower(name));
  return found == globals_.end() ? nullptr : &found->second;
}

// depth_ is checked before it is raised, and Level lowers it again on every exit, including
// BudgetExceeded leaving the body. Missing arguments become empty Values and extra ones are
// dropped. The "result" local exists for function bodies to assign.
void ScriptRunner::invoke(const Procedure& procedure, const std::vector<Value>& args, ScriptHost& host) {
  if (depth_ >= kMaxDepth) throw Error("procedure calls nested too deep in " + procedure.name);
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(++d) {}
    ~Level() { --depth; }
  } level(depth_);
  Frame frame(*this, host);
  for (std::size_t i = 0; i < procedure.parameters.size(); ++i)
    frame.locals[procedure.parameters[i]] = i < args.size() ? args[i] : Value();
  for (const std::string& local : procedure.locals) frame.locals[local] = Value();
  frame.locals["result"] = Value();
  runBlock(procedure.body, frame);
}

// Errors are caught per entry of this list only. An If, While or For body that is not a
// begin...end block runs through run directly, so an error inside it ends the whole enclosing
// statement here.
void ScriptRunner::runBlock(const std::vector<Statement>& statements, Frame& frame) {
  for (const Statement& statement : statements) {
    try {
      run(statement, frame);
    } catch (const BudgetExceeded&) {
      throw;  // the print stops; a failing statement only skips itself
    } catch (const Error& e) {
      frame.warn("script line " + std::to_string(statement.line) + ": " + e.what());
    }
  }
}

// One meter tick per run call, so each loop round counts through its body statement.
void ScriptRunner::step() {
  if (meter_) meter_->scriptStep();
}

void ScriptRunner::run(const Statement& st, Frame& frame) {
  step();
  switch (st.kind) {
    case Statement::Kind::Block: runBlock(st.body, frame); return;
    case Statement::Kind::Assign: frame.assign(st.target, evaluate(*st.expr, frame)); return;
    case Statement::Kind::Call: evaluate(*st.expr, frame); return;
    // body[0] always exists because branch supplies an empty Block; with no else, body has one
    // entry.
    case Statement::Kind::If:
      if (evaluate(*st.expr, frame).toBool()) run(st.body[0], frame);
      else if (st.body.size() > 1) run(st.body[1], frame);
      return;
    // The condition is evaluated before every round. Round 1,000,001 throws, and the enclosing
    // runBlock reports that as a warning.
    case Statement::Kind::While: {
      std::uint64_t rounds = 0;
      while (evaluate(*st.expr, frame).toBool()) {
        if (++rounds > kMaxIterations) throw Error("loop does not end");
        run(st.body[0], frame);
      }
      return;
    }
    // Both bounds are evaluated once, and an empty range never touches the loop variable. From 1
    // to 3 gives last = 2 and assigns 1, 2, 3; 3 downto 1 assigns 3, 2, 1. The variable is
    // reassigned each round, so the body cannot change the count. A span over kMaxIterations
    // throws before any round.
    case Statement::Kind::For: {
      const std::int64_t from = evaluate(*st.expr, frame).toInteger();
      const std::int64_t to = evaluate(*st.limit, frame).toInteger();
      if (st.downto ? from < to : from > to) return;
      const std::uint64_t last = distance(from, to);
      if (last > kMaxIterations) throw Error("loop does not end");
      for (std::uint64_t n = 0; n <= last; ++n) {
        frame.assign(st.target, from + (st.downto ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n)));
        run(st.body[0], frame);
      }
      return;
    }
  }
}

}  // namespace report
