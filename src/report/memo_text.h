// report/memo_text.h — memo text with [expression] parts, parsed once per memo and expanded
// per print. Brackets nest and are ignored inside quotes; an unmatched '[' leaves the rest
// literal; results are never expanded again.
//
//   report::MemoText text = report::parseMemoText("Factura No. [Maestro.\"Numero\"]", "[", "]");
//   std::string shown = report::expand(text, scope, memo.format);
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "report/expression.h"
#include "report/model.h"

namespace report {

// Names and warnings on top of expression evaluation, as memo brackets need them.
class TextScope : public virtual Scope {
public:
  // A bracket's whole text tried as a name first ([Empresa], [Maestro."Numero"], [Page#]).
  virtual std::optional<Value> lookup(const std::string& name) = 0;
  virtual void warn(const std::string& message) = 0;
};

struct TextPart {
  std::string literal;        // text before the bracket (or the whole tail)
  bool hasExpression = false;
  std::string source;         // the bracket's text without its inline format
  std::shared_ptr<const Expr> expr;  // null when the text does not parse as an expression
  std::string parseError;
  std::optional<DisplayFormat> format;  // inline format, else the memo's
};

struct MemoText {
  std::vector<TextPart> parts;
  bool hasExpressions() const;
};

MemoText parseMemoText(const std::string& text, const std::string& open, const std::string& close);
// One bracket's text (or a condition, a filter): inline format split off, expression parsed.
TextPart parseBracket(std::string inner);

// The value of one bracket: the name if it is one, else the expression; '' with a warning
// when neither works.
Value evaluatePart(const TextPart& part, TextScope& scope, const std::string& owner);

// The expanded text. `lastValue` receives the last bracket's value (a highlight's `Value`).
std::string expand(const MemoText& text, TextScope& scope, const DisplayFormat& format,
                   const std::string& owner, Value* lastValue = nullptr, bool hideZeros = false);

// Every call node in an expression tree, for finding aggregates.
void collectCalls(const Expr& expr, std::vector<const Expr*>& calls);

}  // namespace report
