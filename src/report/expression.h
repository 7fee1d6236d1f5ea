// report/expression.h — FastScript-style expressions: Pascal precedence (relational lowest,
// then + - or xor, then * / div mod and, then unary), <References>, functions, set literals.
//
//   report::Expr::Ptr e = report::parseExpression("(<Papel> = 'Carta') or (<Papel> = 'Pos')");
//   report::Value v = report::evaluate(*e, scope);   // scope answers names and functions
//
// Parsing and evaluation failures throw report::Error with the expression text. An expression
// nested deeper than the limits of report/limits.h is refused, not parsed or evaluated.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/locale.h"
#include "report/value.h"

namespace report {

class Scanner;

struct Expr {
  using Ptr = std::unique_ptr<Expr>;
  enum class Kind { Literal, Reference, Name, Call, Unary, Binary, Set };
  Kind kind = Kind::Literal;
  Value literal;
  std::string text;               // reference text, function name or operator (lower case)
  std::vector<std::string> path;  // Name: Object.Property...
  std::vector<Ptr> args;          // call arguments, operands, set items
  int depth = 1;                  // levels of the tree under and including this node
};

// Everything an expression reads from outside: names, references, host functions.
class Scope {
public:
  virtual ~Scope() = default;
  virtual const Locale& locale() const = 0;
  virtual Value reference(const std::string& name) = 0;          // <Name> or <Alias."Field">
  virtual Value name(const std::vector<std::string>& path) = 0;  // bare Name or Object.Property
  // Functions the host owns (aggregates, Get/Set, script procedures); nullopt when not one.
  // `caller` evaluates the arguments (a script frame sees its local variables).
  virtual std::optional<Value> call(const Expr& call, Scope& caller) = 0;
};

Expr::Ptr parseExpression(std::string_view text);  // the whole text must be one expression
Expr::Ptr parseExpression(Scanner& scanner);       // as much as forms one expression

Value evaluate(const Expr& expr, Scope& scope);
Value applyBinary(const std::string& op, const Value& a, const Value& b);

// Built-in functions (IIF, FormatFloat, Copy...); nullopt when `call` names none of them.
std::optional<Value> callBuiltin(const Expr& call, Scope& scope);

}  // namespace report
