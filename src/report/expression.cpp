/*
 * Parses Pascal-style report expressions into an Expr tree and evaluates them against a Scope.
 * Parser descends by precedence: relation holds one comparison or in, simple the additive
 * operators with or and xor, term the multiplicative ones with and, shl and shr, and operand the
 * literals, names, calls, sets, brackets and signs. Parser recursion and tree depth are both
 * capped by kMaxExpressionDepth, and evaluation by a per-thread counter. applyBinary gives
 * comparisons their null rules, joins text with +, and runs integer arithmetic on wrapping 64-bit
 * bits.
 */
#include "report/expression.h"

#include <cmath>

#include "report/error.h"
#include "report/limits.h"
#include "report/node.h"
#include "report/scanner.h"

namespace report {
namespace {

Expr::Ptr make(Expr::Kind kind, std::string text = {}) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->text = std::move(text);
  return e;
}

// Recursive descent with two bounds: how deep the parser recurses (brackets, unary operators,
// calls) and how deep the tree grows (a long chain of + is deep without recursing).
class Parser {
public:
  explicit Parser(Scanner& s) : s_(s) {}

  // Takes at most one comparison, so "a = b = c" parses as "a = b" and leaves "= c", on which the
  // text overload of parseExpression fails. Two-character operators are tried before their
  // one-character prefixes so "<=" is not read as "<".
  Expr::Ptr relation() {
    auto left = simple();
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"})
      if (s_.match(op)) return binary(op, std::move(left), simple());
    if (s_.matchKeyword("in")) return binary("in", std::move(left), simple());
    return left;
  }

private:
  Scanner& s_;
  // The number of factor calls open at once on this parser.
  int nesting_ = 0;

  [[noreturn]] void tooDeep() const {
    s_.fail("expression nested deeper than " + std::to_string(kMaxExpressionDepth) + " levels");
  }

  // Takes the children and checks the depth the new node gives the tree.
  Expr::Ptr withArgs(Expr::Ptr e, std::vector<Expr::Ptr> args) {
    // A node's depth is one more than its deepest child's, so the check covers chains built in
    // loops as well as recursion.
    for (auto& arg : args) {
      e->depth = std::max(e->depth, arg->depth + 1);
      e->args.push_back(std::move(arg));
    }
    if (e->depth > kMaxExpressionDepth) tooDeep();
    return e;
  }

  Expr::Ptr binary(std::string op, Expr::Ptr left, Expr::Ptr right) {
    std::vector<Expr::Ptr> args;
    args.push_back(std::move(left));
    args.push_back(std::move(right));
    return withArgs(make(Expr::Kind::Binary, std::move(op)), std::move(args));
  }

  // Parses comma-separated full expressions up to the closing token; a list closed at once is
  // empty, and any other ending fails with the given message.
  std::vector<Expr::Ptr> list(std::string_view close, const std::string& failure) {
    std::vector<Expr::Ptr> items;
    if (s_.match(close)) return items;
    do items.push_back(relation());
    while (s_.match(","));
    if (!s_.match(close)) s_.fail(failure);
    return items;
  }

  Expr::Ptr factor() {
    // Counted before descending, so every bracket, sign, not and call nests one level.
    if (++nesting_ > kMaxExpressionDepth) tooDeep();
    auto e = operand();
    --nesting_;
    return e;
  }

  Expr::Ptr operand() {
    if (s_.matchKeyword("not")) return unary("not");
    // A sign is parsed as a unary node, so "-3" is Unary("-") over the literal 3.
    if (s_.peek() == '-' || s_.peek() == '+') {
      const std::string op(1, s_.peek());
      s_.match(op);
      return unary(op);
    }
    if (s_.peekNumber()) return literal(s_.number());
    if (s_.peekString()) return literal(s_.string());
    if (s_.match("<")) return make(Expr::Kind::Reference, s_.reference());
    if (s_.match("(")) {
      auto e = relation();
      if (!s_.match(")")) s_.fail("expected ')'");
      return e;
    }
    if (s_.match("[")) return withArgs(make(Expr::Kind::Set), list("]", "expected ']'"));
    if (!s_.peekIdentifier()) s_.fail("expected a value");
    std::string first = s_.identifier();
    // true, false, null and nil match in any case before calls and names, so none of them can name
    // a variable.
    for (auto [word, value] : {std::pair<const char*, Value>{"true", true}, {"false", false}, {"null", Value()},
                               {"nil", Value()}})
      if (equalsIgnoreCase(first, word)) return literal(value);
    if (s_.match("(")) return withArgs(make(Expr::Kind::Call, first), list(")", "expected ')' after the arguments of " + first));
    auto e = make(Expr::Kind::Name);
    e->path.push_back(std::move(first));
    // Collects a dotted path such as a.b.c; a dot not followed by an identifier is put back for
    // the caller.
    while (s_.peek() == '.') {
      const std::size_t at = s_.position();
      s_.match(".");
      if (!s_.peekIdentifier()) {
        s_.setPosition(at);
        break;
      }
      e->path.push_back(s_.identifier());
    }
    return e;
  }

  Expr::Ptr unary(std::string op) {
    std::vector<Expr::Ptr> args;
    args.push_back(factor());
    return withArgs(make(Expr::Kind::Unary, std::move(op)), std::move(args));
  }

  static Expr::Ptr literal(Value value) {
    auto e = make(Expr::Kind::Literal);
    e->literal = std::move(value);
    return e;
  }

  Expr::Ptr term() {
    auto left = factor();
    for (;;) {
      std::string op;
      if (s_.match("*")) op = "*";
      else if (s_.match("/")) op = "/";
      else if (s_.matchKeyword("div")) op = "div";
      else if (s_.matchKeyword("mod")) op = "mod";
      else if (s_.matchKeyword("and")) op = "and";
      else if (s_.matchKeyword("shl")) op = "shl";
      else if (s_.matchKeyword("shr")) op = "shr";
      else return left;
      // Left-associative: a * b / c becomes (a * b) / c; each round deepens the tree by one
      // without recursing, which withArgs checks.
      left = binary(op, std::move(left), factor());
    }
  }

  Expr::Ptr simple() {
    auto left = term();
    for (;;) {
      std::string op;
      if (s_.match("+")) op = "+";
      else if (s_.match("-")) op = "-";
      else if (s_.matchKeyword("or")) op = "or";
      else if (s_.matchKeyword("xor")) op = "xor";
      else return left;
      left = binary(op, std::move(left), term());
    }
  }
};

bool isText(const Value& v) { return v.isString(); }

// Compares two values as Variants do: numbers as numbers, text as case-sensitive text.
int compare(const Value& a, const Value& b) {
  if (isText(a) && isText(b)) {
    const int c = a.get<std::string>()->compare(*b.get<std::string>());
    // Folds the comparison result to -1, 0 or 1.
    return c < 0 ? -1 : c > 0;
  }
  // Text against a non-text value compares as numbers when the text reads fully as one after
  // commas become dots, so "10" is above 9; otherwise both sides compare as text in the default
  // Locale.
  if (isText(a) != isText(b)) {
    const std::string& text = isText(a) ? *a.get<std::string>() : *b.get<std::string>();
    char* end = nullptr;
    std::string dotted = text;
    for (char& c : dotted) if (c == ',') c = '.';
    std::strtod(dotted.c_str(), &end);
    if (text.empty() || *end != '\0') {
      const Locale plain;
      const int c = a.toText(plain).compare(b.toText(plain));
      return c < 0 ? -1 : c > 0;
    }
  }
  const double x = a.toDouble(), y = b.toDouble();
  return x < y ? -1 : x > y;
}

// Integers wrap on overflow as Pascal's do without overflow checks; C++ leaves signed
// overflow undefined, so the arithmetic runs on the unsigned bits.
std::int64_t wrapped(std::uint64_t bits) { return static_cast<std::int64_t>(bits); }
std::uint64_t bitsOf(std::int64_t n) { return static_cast<std::uint64_t>(n); }

std::int64_t shifted(const std::string& op, std::int64_t x, std::int64_t count) {
  if (count < 0) throw Error(op + " by a negative count");
  // Shifting by 64 or more is undefined in C++, so it yields 0 here.
  if (count >= 64) return 0;
  return wrapped(op == "shl" ? bitsOf(x) << count : bitsOf(x) >> count);  // shr is logical, as in Pascal
}

Value arithmetic(const std::string& op, const Value& a, const Value& b) {
  // Null and bool operands stay on the integer path, as integers do.
  const bool integers = (a.isInteger() || a.isNull() || a.isBool()) && (b.isInteger() || b.isNull() || b.isBool());
  if (op == "/") {
    // '/' always gives a double, so 6 / 3 is 2.0.
    if (b.toDouble() == 0) throw Error("division by zero");
    return a.toDouble() / b.toDouble();
  }
  if (op == "div" || op == "mod") {
    const std::int64_t x = a.toInteger(), y = b.toInteger();
    if (y == 0) throw Error("division by zero");
    if (y == -1) return op == "div" ? wrapped(0 - bitsOf(x)) : 0;  // the smallest integer by -1 traps
    // C++ truncates toward zero: -7 div 2 is -3 and -7 mod 2 is -1.
    return op == "div" ? x / y : x % y;
  }
  if (op == "shl" || op == "shr") return shifted(op, a.toInteger(), b.toInteger());
  if (integers) {
    const std::uint64_t x = bitsOf(a.toInteger()), y = bitsOf(b.toInteger());
    if (op == "+") return wrapped(x + y);
    if (op == "-") return wrapped(x - y);
    if (op == "*") return wrapped(x * y);
  }
  const double x = a.toDouble(), y = b.toDouble();
  double r = op == "+" ? x + y : op == "-" ? x - y : x * y;
  // A date moved by days stays a date; the difference of two dates is a number of days.
  if (a.isDateTime() && !b.isDateTime() && (op == "+" || op == "-")) return DateTime{r, a.get<DateTime>()->kind};
  return r;
}

// Both sides convert as text in the default Locale, and the length cap is checked before the
// concatenation allocates.
std::string joined(const Value& a, const Value& b) {
  const Locale plain;
  std::string text = a.toText(plain);
  const std::string tail = b.toText(plain);
  if (text.size() + tail.size() > kMaxTextBytes)
    throw Error("text longer than " + std::to_string(kMaxTextBytes >> 20) + " MB");
  return text += tail;
}

// Expressions evaluated inside one another (a procedure called from an expression, a
// variable whose value is an expression) share the stack of the printing thread.
thread_local int evaluationDepth = 0;

// Counts one level for its lifetime; the destructor undoes it on return and on exceptions alike,
// so a failed evaluation leaves the count where it was.
struct EvaluationLevel {
  EvaluationLevel() {
    if (evaluationDepth >= kMaxEvaluationDepth)
      throw Error("expressions nested too deep (over " + std::to_string(kMaxEvaluationDepth) + " levels)");
    ++evaluationDepth;
  }
  ~EvaluationLevel() { --evaluationDepth; }
  EvaluationLevel(const EvaluationLevel&) = delete;
  EvaluationLevel& operator=(const EvaluationLevel&) = delete;
};

Value logical(const std::string& op, const Value& a, const Value& b) {
  // Two integers combine bitwise, 6 and 3 giving 2; any other pair, an integer with a bool
  // included, combines as booleans.
  if (a.isInteger() && b.isInteger()) {
    const std::int64_t x = a.toInteger(), y = b.toInteger();
    return op == "and" ? x & y : op == "or" ? x | y : x ^ y;
  }
  const bool x = a.toBool(), y = b.toBool();
  return op == "and" ? x && y : op == "or" ? x || y : x != y;
}

}  // namespace

Expr::Ptr parseExpression(Scanner& scanner) { return Parser(scanner).relation(); }

Expr::Ptr parseExpression(std::string_view text) {
  Scanner scanner(text);
  auto e = Parser(scanner).relation();
  // Unlike the Scanner overload, this one requires the whole text to be consumed.
  if (!scanner.atEnd()) scanner.fail("unexpected text");
  return e;
}

Value applyBinary(const std::string& op, const Value& a, const Value& b) {
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
    // With a null side only = and <> can hold: null = null is true, null < 1 is false.
    if (a.isNull() || b.isNull()) {
      const bool bothNull = a.isNull() && b.isNull();
      if (op == "=") return bothNull;
      if (op == "<>") return !bothNull;
      return false;
    }
    const int c = compare(a, b);
    if (op == "=") return c == 0;
    if (op == "<>") return c != 0;
    if (op == "<") return c < 0;
    if (op == ">") return c > 0;
    if (op == "<=") return c <= 0;
    return c >= 0;
  }
  if (op == "+" && (isText(a) || isText(b))) return joined(a, b);
  if (op == "and" || op == "or" || op == "xor") return logical(op, a, b);
  return arithmetic(op, a, b);
}

Value evaluate(const Expr& e, Scope& scope) {
  const EvaluationLevel level;
  switch (e.kind) {
    case Expr::Kind::Literal: return e.literal;
    case Expr::Kind::Reference: return scope.reference(e.text);
    case Expr::Kind::Name: return scope.name(e.path);
    case Expr::Kind::Unary: {
      const Value v = evaluate(*e.args[0], scope);
      // not on an integer is the bitwise complement: not 0 is -1.
      if (e.text == "not") return v.isInteger() ? Value(~v.toInteger()) : Value(!v.toBool());
      if (e.text == "+") return v;
      return v.isInteger() ? Value(wrapped(0 - bitsOf(v.toInteger()))) : Value(-v.toDouble());
    }
    case Expr::Kind::Binary: {
      // The right side must be a set literal, else the result is false. Members are evaluated in
      // order and the loop stops at the first equal one, with the null rules of =.
      if (e.text == "in") {
        const Value item = evaluate(*e.args[0], scope);
        if (e.args[1]->kind == Expr::Kind::Set)
          for (const auto& member : e.args[1]->args)
            if (applyBinary("=", item, evaluate(*member, scope)).toBool()) return true;
        return false;
      }
      return applyBinary(e.text, evaluate(*e.args[0], scope), evaluate(*e.args[1], scope));
    }
    case Expr::Kind::Set: {
      // Outside in, a set ORs its members into one integer of flags: [1, 4] gives 5.
      std::int64_t bits = 0;  // a set of style or frame flags
      for (const auto& item : e.args) bits |= evaluate(*item, scope).toInteger();
      return bits;
    }
    case Expr::Kind::Call: {
      // The scope answers first, so its procedures win over built-ins of the same name.
      if (auto v = scope.call(e, scope)) return *v;
      if (auto v = callBuiltin(e, scope)) return *v;
      throw Error("unknown function " + e.text);
    }
  }
  return {};
}

}  // namespace report
