#include "report/expression.h"

#include <cmath>

#include "report/error.h"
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

Expr::Ptr binary(std::string op, Expr::Ptr left, Expr::Ptr right) {
  auto e = make(Expr::Kind::Binary, std::move(op));
  e->args.push_back(std::move(left));
  e->args.push_back(std::move(right));
  return e;
}

Expr::Ptr parseRelation(Scanner& s);

Expr::Ptr parseFactor(Scanner& s) {
  if (s.matchKeyword("not")) {
    auto e = make(Expr::Kind::Unary, "not");
    e->args.push_back(parseFactor(s));
    return e;
  }
  if (s.peek() == '-' || s.peek() == '+') {
    const std::string op(1, s.peek());
    s.match(op);
    auto e = make(Expr::Kind::Unary, op);
    e->args.push_back(parseFactor(s));
    return e;
  }
  if (s.peekNumber()) {
    auto e = make(Expr::Kind::Literal);
    e->literal = s.number();
    return e;
  }
  if (s.peekString()) {
    auto e = make(Expr::Kind::Literal);
    e->literal = s.string();
    return e;
  }
  if (s.match("<")) return make(Expr::Kind::Reference, s.reference());
  if (s.match("(")) {
    auto e = parseRelation(s);
    if (!s.match(")")) s.fail("expected ')'");
    return e;
  }
  if (s.match("[")) {
    auto e = make(Expr::Kind::Set);
    if (!s.match("]")) {
      do e->args.push_back(parseRelation(s));
      while (s.match(","));
      if (!s.match("]")) s.fail("expected ']'");
    }
    return e;
  }
  if (!s.peekIdentifier()) s.fail("expected a value");
  std::string first = s.identifier();
  for (auto [word, value] : {std::pair<const char*, Value>{"true", true}, {"false", false}, {"null", Value()},
                             {"nil", Value()}}) {
    if (equalsIgnoreCase(first, word)) {
      auto e = make(Expr::Kind::Literal);
      e->literal = value;
      return e;
    }
  }
  if (s.match("(")) {
    auto e = make(Expr::Kind::Call, first);
    if (!s.match(")")) {
      do e->args.push_back(parseRelation(s));
      while (s.match(","));
      if (!s.match(")")) s.fail("expected ')' after the arguments of " + first);
    }
    return e;
  }
  auto e = make(Expr::Kind::Name);
  e->path.push_back(std::move(first));
  while (s.peek() == '.') {
    const std::size_t at = s.position();
    s.match(".");
    if (!s.peekIdentifier()) {
      s.setPosition(at);
      break;
    }
    e->path.push_back(s.identifier());
  }
  return e;
}

Expr::Ptr parseTerm(Scanner& s) {
  auto left = parseFactor(s);
  for (;;) {
    std::string op;
    if (s.match("*")) op = "*";
    else if (s.match("/")) op = "/";
    else if (s.matchKeyword("div")) op = "div";
    else if (s.matchKeyword("mod")) op = "mod";
    else if (s.matchKeyword("and")) op = "and";
    else if (s.matchKeyword("shl")) op = "shl";
    else if (s.matchKeyword("shr")) op = "shr";
    else return left;
    left = binary(op, std::move(left), parseFactor(s));
  }
}

Expr::Ptr parseSimple(Scanner& s) {
  auto left = parseTerm(s);
  for (;;) {
    std::string op;
    if (s.match("+")) op = "+";
    else if (s.match("-")) op = "-";
    else if (s.matchKeyword("or")) op = "or";
    else if (s.matchKeyword("xor")) op = "xor";
    else return left;
    left = binary(op, std::move(left), parseTerm(s));
  }
}

Expr::Ptr parseRelation(Scanner& s) {
  auto left = parseSimple(s);
  for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
    if (s.match(op)) return binary(op, std::move(left), parseSimple(s));
  }
  if (s.matchKeyword("in")) return binary("in", std::move(left), parseSimple(s));
  return left;
}

bool isText(const Value& v) { return v.isString(); }

// Compares two values as Variants do: numbers as numbers, text as case-sensitive text.
int compare(const Value& a, const Value& b) {
  if (isText(a) && isText(b)) {
    const int c = a.get<std::string>()->compare(*b.get<std::string>());
    return c < 0 ? -1 : c > 0;
  }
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

Value arithmetic(const std::string& op, const Value& a, const Value& b) {
  const bool integers = (a.isInteger() || a.isNull() || a.isBool()) && (b.isInteger() || b.isNull() || b.isBool());
  if (op == "/") {
    if (b.toDouble() == 0) throw Error("division by zero");
    return a.toDouble() / b.toDouble();
  }
  if (op == "div" || op == "mod") {
    const std::int64_t y = b.toInteger();
    if (y == 0) throw Error("division by zero");
    return op == "div" ? a.toInteger() / y : a.toInteger() % y;
  }
  if (integers) {
    const std::int64_t x = a.toInteger(), y = b.toInteger();
    if (op == "+") return x + y;
    if (op == "-") return x - y;
    if (op == "*") return x * y;
    if (op == "shl") return x << y;
    if (op == "shr") return x >> y;
  }
  const double x = a.toDouble(), y = b.toDouble();
  double r = op == "+" ? x + y : op == "-" ? x - y : x * y;
  // A date moved by days stays a date; the difference of two dates is a number of days.
  if (a.isDateTime() && !b.isDateTime() && (op == "+" || op == "-")) return DateTime{r, a.get<DateTime>()->kind};
  return r;
}

Value logical(const std::string& op, const Value& a, const Value& b) {
  if (a.isInteger() && b.isInteger()) {
    const std::int64_t x = a.toInteger(), y = b.toInteger();
    return op == "and" ? x & y : op == "or" ? x | y : x ^ y;
  }
  const bool x = a.toBool(), y = b.toBool();
  return op == "and" ? x && y : op == "or" ? x || y : x != y;
}

}  // namespace

Expr::Ptr parseExpression(Scanner& scanner) { return parseRelation(scanner); }

Expr::Ptr parseExpression(std::string_view text) {
  Scanner scanner(text);
  auto e = parseRelation(scanner);
  if (!scanner.atEnd()) scanner.fail("unexpected text");
  return e;
}

Value applyBinary(const std::string& op, const Value& a, const Value& b) {
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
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
  if (op == "+" && (isText(a) || isText(b))) {
    const Locale plain;
    return a.toText(plain) + b.toText(plain);
  }
  if (op == "and" || op == "or" || op == "xor") return logical(op, a, b);
  return arithmetic(op, a, b);
}

Value evaluate(const Expr& e, Scope& scope) {
  switch (e.kind) {
    case Expr::Kind::Literal: return e.literal;
    case Expr::Kind::Reference: return scope.reference(e.text);
    case Expr::Kind::Name: return scope.name(e.path);
    case Expr::Kind::Unary: {
      const Value v = evaluate(*e.args[0], scope);
      if (e.text == "not") return v.isInteger() ? Value(~v.toInteger()) : Value(!v.toBool());
      if (e.text == "+") return v;
      return v.isInteger() ? Value(-v.toInteger()) : Value(-v.toDouble());
    }
    case Expr::Kind::Binary: {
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
      std::int64_t bits = 0;  // a set of style or frame flags
      for (const auto& item : e.args) bits |= evaluate(*item, scope).toInteger();
      return bits;
    }
    case Expr::Kind::Call: {
      if (auto v = scope.call(e, scope)) return *v;
      if (auto v = callBuiltin(e, scope)) return *v;
      throw Error("unknown function " + e.text);
    }
  }
  return {};
}

}  // namespace report
